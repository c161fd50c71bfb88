// "Flix" 8 lines 2 code 4 comments 2 blanks
// a comment line
def main(): Unit \ IO = // trailing comment

    println("/* not a comment")
/* a block comment

   its end */
