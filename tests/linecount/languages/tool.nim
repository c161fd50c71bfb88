# "Nim" 12 lines 5 code 5 comments 2 blanks
#[ outer #[ nested ]# still
   a comment ]#
proc hi(s: string) =
  echo "# not a comment", s # trailing

let t = """#[ raw ]#"""
hi(t)
let c = '#'
##[ a documentation

   comment ]##
