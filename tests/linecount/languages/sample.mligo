// "CameLIGO" 8 lines 2 code 4 comments 2 blanks
// a comment line
let x = 1 // trailing comment

let s = "(* not a comment"
(* a block comment

   its end *)
