(* "Modula-3" 8 lines 4 code 3 comments 1 blanks *)
MODULE Hello EXPORTS Main;
(* outer (* nested *) still
   a comment *)

IMPORT IO;
BEGIN IO.Put("(* not a comment *)\n"); (* trailing *)
END Hello.
