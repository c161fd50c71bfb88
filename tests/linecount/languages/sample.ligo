// "LigoLANG" 8 lines 2 code 4 comments 2 blanks
// a comment line
const x = 1 // trailing comment

const s = "/* not a comment"
/* a block comment

   its end */
