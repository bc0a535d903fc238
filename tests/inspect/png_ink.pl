#!/usr/bin/perl
# Reads a PNG screenshot (8-bit RGB or RGBA, not interlaced) and prints
# "WIDTH HEIGHT INKED COLOURS": its size, the number of pixels that differ
# from the top-left one (the page background), and the number of distinct
# colours. A blank page has no inked pixels and one colour.
use strict;
use warnings;
use Compress::Zlib qw(uncompress);

my ($path) = @ARGV;
open(my $in, '<:raw', $path) or die "cannot open $path: $!\n";
local $/;
my $png = <$in>;
close $in;
substr($png, 0, 8) eq "\x89PNG\r\n\x1a\n" or die "$path is no PNG\n";

my ($width, $height, $depth, $type, $interlace);
my $data = '';
my $at = 8;
while ($at + 8 <= length $png) {
  my ($length, $name) = unpack('N a4', substr($png, $at, 8));
  my $body = substr($png, $at + 8, $length);
  if ($name eq 'IHDR') {
    ($width, $height, $depth, $type, undef, undef, $interlace) = unpack('N N C C C C C', $body);
  } elsif ($name eq 'IDAT') {
    $data .= $body;
  }
  $at += 12 + $length;
}
$depth == 8 && ($type == 2 || $type == 6) && !$interlace
  or die "$path: only 8-bit RGB or RGBA without interlacing is read\n";
my $pixels = uncompress($data);
defined $pixels or die "$path: image data do not inflate\n";

my $bpp = $type == 6 ? 4 : 3;
my $stride = $width * $bpp;
my @previous = (0) x $stride;
my ($inked, %colours, $background) = (0);
for my $y (0 .. $height - 1) {
  my $filter = ord(substr($pixels, $y * ($stride + 1), 1));
  my @line = unpack('C*', substr($pixels, $y * ($stride + 1) + 1, $stride));
  for my $i (0 .. $stride - 1) {
    my $left = $i >= $bpp ? $line[$i - $bpp] : 0;
    my $up = $previous[$i];
    my $corner = $i >= $bpp ? $previous[$i - $bpp] : 0;
    my $add = 0;
    if ($filter == 1) { $add = $left }
    elsif ($filter == 2) { $add = $up }
    elsif ($filter == 3) { $add = int(($left + $up) / 2) }
    elsif ($filter == 4) {
      my $p = $left + $up - $corner;
      my ($pa, $pb, $pc) = (abs($p - $left), abs($p - $up), abs($p - $corner));
      $add = $pa <= $pb && $pa <= $pc ? $left : $pb <= $pc ? $up : $corner;
    }
    $line[$i] = ($line[$i] + $add) & 0xFF;
  }
  for (my $x = 0; $x < $stride; $x += $bpp) {
    my $colour = join(',', @line[$x .. $x + 2]);
    $background //= $colour;
    $colours{$colour} = 1;
    ++$inked if $colour ne $background;
  }
  @previous = @line;
}
print "$width $height $inked ", scalar(keys %colours), "\n";
