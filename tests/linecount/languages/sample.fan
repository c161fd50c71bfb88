// "Fantom" 9 lines 3 code 4 comments 2 blanks
// a comment line
class Hello { // trailing comment

  Str s := "/* not a comment"
}
/* a block comment

   its end */
