// "AGS Script" 8 lines 2 code 4 comments 2 blanks
// a comment line
int score = 0; // trailing comment

Display("/* not a comment");
/* a block comment

   its end */
