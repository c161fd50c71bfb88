// "AspectJ" 9 lines 3 code 4 comments 2 blanks
// a comment line
public aspect Logging { // trailing comment

    String s = "/* not a comment";
}
/* a block comment

   its end */
