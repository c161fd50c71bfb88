# "sed" 5 lines 3 code 1 comments 1 blanks
s/a#b/c/

  s/x/y/g
/^#/d
