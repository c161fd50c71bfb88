// "Dylan" 8 lines 2 code 4 comments 2 blanks
// a comment line
define function hello () format-out("hi") end; // trailing comment

let s = "/* not a comment";
/* a block comment

   its end */
