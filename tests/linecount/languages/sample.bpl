// "Boogie" 9 lines 3 code 4 comments 2 blanks
// a comment line
procedure P() { // trailing comment

  assume {:msg "/* not a comment"} true;
}
/* a block comment

   its end */
