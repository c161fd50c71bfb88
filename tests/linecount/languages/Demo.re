// "Reason" 9 lines 5 code 3 comments 1 blanks
/* a block */
let s = "// not a comment";

let t = {|raw // text
|};
Js.log(s); // trailing
let q = '"';
// after a quote character
