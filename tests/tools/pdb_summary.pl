#!/usr/bin/perl
# Reads a Palm database with Palm::PDB, a reader independent of plexary,
# and prints what the tests compare: one "key: value" line per field, then
# one line per record with its size, unique ID and attribute byte.
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;  # takes any type and creator, records as raw bytes

my $file = shift or die "usage: pdb_summary.pl FILE.pdb\n";
my $pdb = Palm::PDB->new;
$pdb->Load($file);

my @flags = sort grep { $pdb->{attributes}{$_} } keys %{ $pdb->{attributes} };
print "name: $pdb->{name}\n";
print "type: $pdb->{type}\n";
print "creator: $pdb->{creator}\n";
print "attributes: @flags\n";
print "version: $pdb->{version}\n";
print "records: ", scalar @{ $pdb->{records} }, "\n";
my $index = 0;
for my $record (@{ $pdb->{records} }) {
  my $flags = join ' ', sort grep { $record->{attributes}{$_} } keys %{ $record->{attributes} };
  printf "record %d: size %d id %d category %d flags [%s]\n", $index++,
      length $record->{data}, $record->{id}, $record->{category} // 0, $flags;
}
