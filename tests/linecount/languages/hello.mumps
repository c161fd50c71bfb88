 ; "M" 7 lines 4 code 2 comments 1 blanks
hello ; a label with a trailing comment
 write "; not a comment",!

 set x=1 ; trailing
 ; a comment
 quit
