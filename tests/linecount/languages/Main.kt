// "Kotlin" 9 lines 5 code 3 comments 1 blanks
/* outer /* nested */ still a comment */
fun main() {
    val s = """
// raw string, no escape \"""

    println("/* not a comment */") // trailing
}
// end
