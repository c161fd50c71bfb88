(* "Standard ML" 7 lines 3 code 3 comments 1 blanks *)
(* outer (* nested *) still
   a comment *)
val s = "(* not a comment *)"

fun id x = x (* trailing *)
val _ = print s
