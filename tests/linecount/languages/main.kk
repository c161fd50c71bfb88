// "Koka" 6 lines 2 code 3 comments 1 blanks
/* outer /* nested */ still
   a comment */
fun main()

  println("// not a comment") // trailing
