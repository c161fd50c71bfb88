// "MLIR" 6 lines 3 code 2 comments 1 blanks
func.func @f() {

  // a comment
  "test.op"() {note = "// not a comment"} : () -> ()
}
