// "JFlex" 8 lines 2 code 4 comments 2 blanks
// a comment line
%class Lexer // trailing comment

"/*"  { return COMMENT; }
/* a block comment

   its end */
