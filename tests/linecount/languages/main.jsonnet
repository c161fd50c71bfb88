// "Jsonnet" 10 lines 4 code 5 comments 1 blanks
# hash comment
/* a block
   comment */
local s = |||
  // text block
|||;

{ a: s, b: "# not a comment" }
// end
