// "GSC" 9 lines 3 code 4 comments 2 blanks
// a comment line
main() { // trailing comment

  self iprintln("/* not a comment");
}
/* a block comment

   its end */
