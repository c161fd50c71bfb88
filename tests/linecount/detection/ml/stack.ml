(* A stack as a list. *)
structure Stack =
struct
  datatype 'a stack = Empty | Push of 'a * 'a stack
  fun push (x, s) = Push (x, s)
  fun pop Empty = NONE
    | pop (Push (x, s)) = SOME (x, s)
end
