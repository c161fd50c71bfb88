// "Harbour" 10 lines 4 code 4 comments 2 blanks
* an old-style comment line
PROCEDURE Main() // trailing comment

   ? "/* not a comment"
   x := 2 * 3 && a note
RETURN
/* a block comment

   its end */
