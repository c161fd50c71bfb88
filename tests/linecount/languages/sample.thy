(* "Isabelle" 9 lines 3 code 4 comments 2 blanks *)
(* a comment *)
theory Hello imports Main begin (* trailing *)

lemma "(* not a comment\<close>" oops
end
(* a block comment

   its end *)
