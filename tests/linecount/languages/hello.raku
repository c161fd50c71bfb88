# "Raku" 14 lines 4 code 9 comments 1 blanks
#`( an embedded
    comment )
say "# not a comment";

=begin pod
Documentation.
=end pod
my $x = 1; #`[ inline ] my $y = 2;
# end
say $x + $y;
#`{ braces }
#`< angles >
my $c = '# x';
