// "Harbour" 9 lines 3 code 4 comments 2 blanks
// a comment line
PROCEDURE Main() // trailing comment

   ? "/* not a comment"
RETURN
/* a block comment

   its end */
