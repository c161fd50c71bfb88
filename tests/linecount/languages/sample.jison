// "Jison" 8 lines 2 code 4 comments 2 blanks
// a comment line
%start expr // trailing comment

expr : "/*" NUM ;
/* a block comment

   its end */
