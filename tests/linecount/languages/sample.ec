// "eC" 8 lines 2 code 4 comments 2 blanks
// a comment line
class Hello : Application // trailing comment

{ void Main() { PrintLn("/* not a comment"); } }
/* a block comment

   its end */
