# "Nim" 8 lines 4 code 3 comments 1 blanks
#[ outer #[ nested ]# still
   a comment ]#
proc hi(s: string) =
  echo "# not a comment", s # trailing

let t = """#[ raw ]#"""
hi(t)
