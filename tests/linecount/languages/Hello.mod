(* "Modula-2" 7 lines 3 code 3 comments 1 blanks *)
MODULE Hello;
(* outer (* nested *) still
   a comment *)

BEGIN WriteString("(* not a comment *)"); WriteLn
END Hello.
