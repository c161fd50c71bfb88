Require Import List.
Import ListNotations.

(* The length of an appended list. *)
Theorem app_length : forall (A : Type) (l1 l2 : list A),
  length (l1 ++ l2) = length l1 + length l2.
Proof.
  intros A l1 l2. induction l1 as [| x l1' IH].
  - reflexivity.
  - simpl. rewrite IH. reflexivity.
Qed.
