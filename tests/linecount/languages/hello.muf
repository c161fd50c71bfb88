( "MUF" 7 lines 3 code 3 comments 1 blanks )
: main ( s -- ) ( a stack comment )
  me @ "( not a comment" notify
( a comment
  over two lines )

;
