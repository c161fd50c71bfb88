#!/usr/bin/perl
# "Perl" 11 lines 3 code 5 comments 3 blanks
use strict;

=pod

Documentation # with a hash.

=cut
my $s = "# not a comment";
print $s; # trailing
