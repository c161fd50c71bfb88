\ stack.fs: small stack words
: square ( n -- n*n )  dup * ;
: cube   ( n -- n^3 )  dup square * ;

: squares ( n -- )
  0 ?do i square . loop cr ;

10 squares
