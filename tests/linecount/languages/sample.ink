// "Ink" 8 lines 2 code 4 comments 2 blanks
// a comment line
=== start === // trailing comment

Hello. -> END
/* a block comment

   its end */
