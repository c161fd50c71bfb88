(* "OCaml" 9 lines 4 code 4 comments 1 blanks *)
(* outer (* nested *) still
   a comment *)
let id (x : 'a) : 'a = x

let s = "(* not a comment
still the string *)"
let () = print_string s (* trailing *)
(* end *)
