(* "Mathematica" 7 lines 3 code 3 comments 1 blanks *)
(* outer (* nested *) still
   a comment *)
s = "(* not a comment *)";

f[x_] := x^2 (* trailing *)
Print[f[2]]
