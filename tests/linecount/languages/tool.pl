#!/usr/bin/perl
# "Perl" 32 lines 4 code 24 comments 4 blanks
use strict;

=pod

Documentation # with a hash.

=cut
my $s = "# not a comment";
print $s; # trailing
my $c = '# not a comment';
=head1 NAME

Text.
=cut
=head2 A
=cut
=head3 B
=cut
=head4 C
=cut
=over
=cut
=item D
=cut
=begin text
=cut
=for text E
=cut
=encoding utf8
=cut
