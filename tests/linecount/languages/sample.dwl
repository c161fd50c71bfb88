// "DataWeave" 10 lines 4 code 4 comments 2 blanks
// a comment line
%dw 2.0 // trailing comment

output json
---
{ s: "/* not a comment" }
/* a block comment

   its end */
