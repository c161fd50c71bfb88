// "ATS" 8 lines 2 code 4 comments 2 blanks
// a comment line
val x = 1 + 2 // trailing comment

val s = "(* not a comment"
(* a block comment

   its end *)
