# "Kaitai Struct" 6 lines 3 code 2 comments 1 blanks
# a comment line
meta: # trailing comment

  id: hello
  title: "a # not a comment"
