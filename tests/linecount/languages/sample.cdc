// "Cadence" 9 lines 3 code 4 comments 2 blanks
// a comment line
pub contract Hello { // trailing comment

    pub let s: String = "/* not a comment"
}
/* a block comment

   its end */
