' "Propeller Spin" 9 lines 4 code 4 comments 1 blanks
{{ the documentation
   of this object }}
CON
  _clkmode = xtal1 + pll16x ' trailing

PUB main
  { a block comment }
  msg := string("' not a comment")
