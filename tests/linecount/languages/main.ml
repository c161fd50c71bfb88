(* "OCaml" 13 lines 6 code 6 comments 1 blanks *)
(* outer (* nested *) still
   a comment *)
let id (x : 'a) : 'a = x

let s = "(* not a comment
still the string *)"
let () = print_string s (* trailing *)
(* end *)
let q = '"'
(* after a quote character *)
let r = {|"|}
(* after a quoted string *)
