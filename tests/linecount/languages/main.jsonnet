// "Jsonnet" 12 lines 6 code 5 comments 1 blanks
# hash comment
/* a block
   comment */
local s = |||
  // text block
|||;

{ a: s, b: "# not a comment" }
// end
{ v: @"C:\dir // x", w: @'y', z: 'a // b' }
{ q: @'it''s // here' }
