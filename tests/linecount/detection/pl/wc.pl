#!/usr/bin/perl
use strict;
use warnings;

# Count the words of each file named on the command line.
my %count;
while (my $line = <>) {
    $count{$ARGV} += scalar split ' ', $line;
}
printf "%6d %s\n", $count{$_}, $_ for sort keys %count;
