# "Raku" 11 lines 3 code 7 comments 1 blanks
#`( an embedded
    comment )
say "# not a comment";

=begin pod
Documentation.
=end pod
my $x = 1; #`[ inline ] my $y = 2;
# end
say $x + $y;
