// "Xtend" 9 lines 5 code 3 comments 1 blanks
class Hello {
  /* a block
     comment */

  def greet(String name) ''' // part of the template
    Hello «name»!''' // trailing
  val s = "// not a comment"
}
