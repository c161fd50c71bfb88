# "LiveScript" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */
s = "# not a comment"

f = (x) -> x # trailing
f s
