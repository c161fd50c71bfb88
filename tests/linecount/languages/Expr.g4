// "ANTLR" 7 lines 3 code 3 comments 1 blanks
grammar Expr;
/* a block
   comment */

SLASH : '//' ; // trailing
ID : [a-z]+ ;
