# "Nim" 9 lines 5 code 3 comments 1 blanks
#[ outer #[ nested ]# still
   a comment ]#
proc hi(s: string) =
  echo "# not a comment", s # trailing

let t = """#[ raw ]#"""
hi(t)
let c = '#'
