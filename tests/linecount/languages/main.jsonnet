// "Jsonnet" 11 lines 5 code 5 comments 1 blanks
# hash comment
/* a block
   comment */
local s = |||
  // text block
|||;

{ a: s, b: "# not a comment" }
// end
{ v: @"C:\dir // x", w: @'y', z: 'a // b' }
