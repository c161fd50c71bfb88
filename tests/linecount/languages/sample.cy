// "Cycript" 8 lines 2 code 4 comments 2 blanks
// a comment line
var x = 1; // trailing comment

var s = "/* not a comment";
/* a block comment

   its end */
