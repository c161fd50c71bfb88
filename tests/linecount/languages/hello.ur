(* "UrWeb" 6 lines 3 code 2 comments 1 blanks *)
fun main () = return <xml><body> (* trailing *)

(* a comment *)
  "(* not a comment *)"
</body></xml>
