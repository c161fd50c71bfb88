// "AngelScript" 8 lines 2 code 4 comments 2 blanks
// a comment line
int count = 0; // trailing comment

string s = "/* not a comment";
/* a block comment

   its end */
