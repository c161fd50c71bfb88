(* "Modula-2" 8 lines 4 code 3 comments 1 blanks *)
MODULE Hello;
(* outer (* nested *) still
   a comment *)

BEGIN WriteString("(* not a comment *)"); WriteLn
END Hello.
WriteString('(* x *)')
