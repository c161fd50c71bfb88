// "Jolie" 8 lines 2 code 4 comments 2 blanks
// a comment line
include "console.iol" // trailing comment

main { println@Console("/* not a comment")() }
/* a block comment

   its end */
