// "xBase" 9 lines 4 code 4 comments 1 blanks
FUNCTION Main() && trailing
   * a comment
   NOTE another

   ? "// not a comment"
/* a block */
   x := 2 * 3
RETURN NIL
