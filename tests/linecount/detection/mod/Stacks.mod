IMPLEMENTATION MODULE Stacks;
(* A bounded stack of cardinals. *)

VAR
  items: ARRAY [1..100] OF CARDINAL;
  top: CARDINAL;

PROCEDURE Push(x: CARDINAL);
BEGIN
  INC(top); items[top] := x
END Push;

BEGIN
  top := 0
END Stacks.
