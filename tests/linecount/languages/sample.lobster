// "Lobster" 8 lines 2 code 4 comments 2 blanks
// a comment line
print "hello" // trailing comment

let s = "/* not a comment"
/* a block comment

   its end */
