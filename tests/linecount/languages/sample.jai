// "Jai" 9 lines 3 code 4 comments 2 blanks
// a comment line
main :: () { // trailing comment

    print("/* not a comment\n");
}
/* a block comment

   its end */
