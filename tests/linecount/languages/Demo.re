// "Reason" 7 lines 4 code 2 comments 1 blanks
/* a block */
let s = "// not a comment";

let t = {|raw // text
|};
Js.log(s); // trailing
