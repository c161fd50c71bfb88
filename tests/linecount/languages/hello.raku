# "Raku" 20 lines 10 code 9 comments 1 blanks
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
put “a
# in smart quotes”;
put ‘b
# in single ones’;
put ｢c \
# in a Q string｣;
