// "ReasonLIGO" 7 lines 3 code 3 comments 1 blanks
type storage = int; // trailing
/* a block
   comment */

let main = ((p, s): (int, storage)) => ([]: list(operation), s + p);
let note = "// not a comment";
