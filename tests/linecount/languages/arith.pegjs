// "PEG.js" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

start = additive // trailing
additive = left:integer "+//" right:additive { return left + right; }
integer = [0-9]+
