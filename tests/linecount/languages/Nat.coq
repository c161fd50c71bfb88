(* "Coq" 8 lines 4 code 3 comments 1 blanks *)
(* outer (* nested *) still
   a comment *)
Definition s := "(* not a ""comment"" *)".

Theorem t : True.
Proof. exact I. Qed. (* trailing *)
Print t.
