// "DM" 8 lines 2 code 4 comments 2 blanks
// a comment line
/mob/verb/hello() // trailing comment

	world << "/* not a comment"
/* a block comment

   its end */
