#!/usr/bin/perl
# Checks that a program's --help, its manual page and its bash completion
# name the same options, and that the manual says for each option what
# --help says (the manual may add sentences after it); with a README, that
# the option table there names the same options too.
#
#   options_agree.pl PROGRAM MANPAGE COMPLETION [README]
use strict;
use warnings;

my ($program, $manual, $completion, $readme) = @ARGV;
die "usage: options_agree.pl PROGRAM MANPAGE COMPLETION [README]\n"
    unless defined $completion;
my $faults = 0;

sub fault {
  print "FAIL: @_\n";
  $faults++;
}

# "-r<chars>", "--html PAGE.html" and "-r" Ns "chars" all become one key.
sub key_of {
  my ($spelled) = @_;
  $spelled = lc $spelled;
  $spelled =~ s/[<>]//g;
  $spelled =~ s/\s+/ /g;
  return $spelled;
}

sub words_of {
  my ($text) = @_;
  $text =~ s/\s+/ /g;
  $text =~ s/^ | $//g;
  return $text;
}

# The option table of --help: "  -x  text" with continuation lines below
# the text; any other line ends it. Also fills %bare with each option as
# typed without its argument ("-r", "--html").
my %bare;
sub help_options {
  my %options;
  my $current;
  for my $line (`'$program' --help`) {
    chomp $line;
    if ($line =~ /^  (-\S+(?: [A-Z][\w.]*)?)  +(\S.*)$/) {
      $current = key_of($1);
      $options{$current} = $2;
      $bare{(split / /, $1)[0] =~ s/<[^>]*>//r} = 1;
    } elsif (defined $current && $line =~ /^ {6,}(\S.*)$/) {
      $options{$current} .= " $1";
    } else {
      undef $current;
    }
  }
  die "no options in the output of $program --help\n" unless %options;
  $options{$_} = words_of($options{$_}) for keys %options;
  return %options;
}

# The words of a line of mdoc, without its macros: ".Fl r Ns Ar chars"
# gives "-rchars", ".Ql -s ;" gives "-s;".
sub mdoc_words {
  my ($line) = @_;
  return $line unless $line =~ s/^\.//;
  my $text = '';
  my $joined = 1;
  for my $token (split ' ', $line) {
    if ($token eq 'Ns') {
      $joined = 1;
    } elsif ($token =~ /^(Fl)$/) {
      $text .= $joined ? '-' : ' -';
      $joined = 1;
    } elsif ($token =~ /^[A-Z][a-z]{1,2}$/) {
      next;  # a macro
    } else {
      $text .= ($joined || $token =~ /^[.,;:)]$/) ? $token : " $token";
      $joined = 0;
    }
  }
  $text =~ s/\\&//g;
  $text =~ s/\\e/\\/g;
  return $text;
}

# The option list of the OPTIONS section: each ".It" and the text below it.
sub manual_options {
  open my $in, '<', $manual or die "$manual: $!\n";
  my %options;
  my ($section, $current) = ('', undef);
  while (my $line = <$in>) {
    chomp $line;
    if ($line =~ /^\.Sh (.*)/) {
      $section = $1;
      undef $current;
    } elsif ($section ne 'OPTIONS') {
      next;
    } elsif ($line =~ /^\.It (.*)/) {
      $current = key_of(mdoc_words(".$1"));
      $options{$current} = '';
    } elsif ($line =~ /^\.El/) {
      undef $current;
    } elsif (defined $current && $line !~ /^\.Bl/) {
      $options{$current} .= ' ' . mdoc_words($line);
    }
  }
  die "no OPTIONS section in $manual\n" unless %options;
  $options{$_} = words_of($options{$_}) for keys %options;
  return %options;
}

# What the completion offers for "-" as the first argument and after one.
sub completed_options {
  my ($name) = $program =~ m{([^/]+)$};
  my $script = <<'END';
source "$1"
for words in "$2 -" "$2 file -"; do
  read -ra COMP_WORDS <<<"$words"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$(complete -p "$2" | sed 's/.*-F \([^ ]*\).*/\1/')" "$2" - "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
done
END
  my %offered;
  open my $run, '-|', 'bash', '-c', $script, 'completion', $completion, $name
      or die "bash: $!\n";
  while (my $word = <$run>) {
    chomp $word;
    $offered{$word} = 1 if length $word;
  }
  close $run or die "the completion script failed\n";
  return %offered;
}

# The options named in backquotes in the rows of the README's option table.
sub readme_options {
  open my $in, '<', $readme or die "$readme: $!\n";
  my %options;
  my $inTable = 0;
  while (my $line = <$in>) {
    if ($line =~ /^\| option \|/) {
      $inTable = 1;
    } elsif ($inTable && $line =~ /^\|/) {
      my ($names) = $line =~ /^\|([^|]*)\|/;
      $options{key_of($1)} = 1 while $names =~ /`(-[^`]*)`/g;
    } elsif ($inTable) {
      last;
    }
  }
  die "no option table in $readme\n" unless %options;
  return %options;
}

sub compare_names {
  my ($what, $expected, $found) = @_;
  my @missing = grep { !exists $found->{$_} } sort keys %$expected;
  my @extra = grep { !exists $expected->{$_} } sort keys %$found;
  fault("$what lacks: @missing") if @missing;
  fault("$what has, but --help has not: @extra") if @extra;
}

my %help = help_options();
my %manual = manual_options();
compare_names($manual, \%help, \%manual);
for my $option (sort keys %help) {
  next unless exists $manual{$option};
  my ($said, $written) = (lc $help{$option}, lc $manual{$option});
  fault("$manual, $option: \"$manual{$option}\" does not start with \"$help{$option}\"")
      unless substr($written, 0, length $said) eq $said;
}

# The completion offers the option itself, without its argument.
my %offered = completed_options();
compare_names($completion, \%bare, \%offered);

if (defined $readme) {
  my %table = readme_options();
  compare_names("the option table of $readme", \%help, \%table);
}

print "$faults fault(s)\n" if $faults;
exit($faults ? 1 : 0);
