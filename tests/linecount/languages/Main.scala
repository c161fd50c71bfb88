// "Scala" 10 lines 6 code 3 comments 1 blanks
/* outer /* nested */ still a comment */
object Main {
  val s = """
// raw
"""

  def main(args: Array[String]): Unit = println("/* not */") // trailing
// end
val c = '"'
