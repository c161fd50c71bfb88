// "Jison Lex" 8 lines 2 code 4 comments 2 blanks
// a comment line
%% // trailing comment

"/*"  return "OPEN"
/* a block comment

   its end */
