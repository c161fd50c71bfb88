// "Koka" 8 lines 3 code 4 comments 1 blanks
/* outer /* nested */ still
   a comment */
fun main()

  println("// not a comment") // trailing
val q = '"' /* a quote character, then
   a comment */
