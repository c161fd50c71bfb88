\* "TLA" 9 lines 4 code 4 comments 1 blanks
---- MODULE Counter ----
EXTENDS Naturals \* trailing
(* outer (* nested *) still
   a comment *)

Init == x = 0 /\ msg = "\* not a comment"
\* a comment
====
