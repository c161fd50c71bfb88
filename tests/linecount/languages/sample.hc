// "HolyC" 8 lines 2 code 4 comments 2 blanks
// a comment line
U0 Main() { "hello\n"; } // trailing comment

U8 *s = "/* not a comment";
/* a block comment

   its end */
