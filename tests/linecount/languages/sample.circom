// "Circom" 8 lines 2 code 4 comments 2 blanks
// a comment line
pragma circom 2.0.0; // trailing comment

include "/* not a comment";
/* a block comment

   its end */
