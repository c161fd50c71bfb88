% "Turing" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

var name : string := "% not a comment" % trailing
put "Hello, ", name
put 'x'
