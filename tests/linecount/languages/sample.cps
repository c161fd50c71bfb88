(* "Component Pascal" 9 lines 3 code 4 comments 2 blanks *)
(* a comment *)
MODULE Hello; (* trailing *)

  CONST s = "(* not a comment";
END Hello.
(* a block comment

   its end *)
