\ "Forth" 8 lines 4 code 3 comments 1 blanks
( a stack comment
  over two lines )
: square ( n -- n*n ) dup * ;

." \ not a comment" cr \ trailing
s" ( nor this" type
5 square .
