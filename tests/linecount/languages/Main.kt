// "Kotlin" 10 lines 6 code 3 comments 1 blanks
/* outer /* nested */ still a comment */
fun main() {
    val s = """
// raw string, no escape \"""

    println("/* not a comment */") // trailing
}
// end
val c = '"'
