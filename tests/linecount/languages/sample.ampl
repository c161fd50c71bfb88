# "AMPL" 8 lines 2 code 4 comments 2 blanks
# a comment line
var x >= 0; # trailing comment

display "/* not a comment";
/* a block comment

   its end */
