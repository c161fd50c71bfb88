// "Wollok" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

object pepita { // trailing
  method name() = "// not a comment"
}
