// "GAML" 8 lines 2 code 4 comments 2 blanks
// a comment line
model hello // trailing comment

global { string s <- "/* not a comment"; }
/* a block comment

   its end */
