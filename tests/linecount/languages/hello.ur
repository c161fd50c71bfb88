(* "UrWeb" 6 lines 3 code 2 comments 1 blanks *)
fun main () = return <xml><body> (* trailing *)

(* outer (* nested *) still *)
  "(* not a comment *)"
</body></xml>
