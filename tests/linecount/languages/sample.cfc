// "ColdFusion CFC" 9 lines 3 code 4 comments 2 blanks
// a comment line
component { // trailing comment

    x = "/* not a comment";
}
/* a block comment

   its end */
