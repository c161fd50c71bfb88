// "Dafny" 9 lines 3 code 4 comments 2 blanks
// a comment line
method Main() { // trailing comment

  print "/* not a comment";
}
/* a block comment

   its end */
