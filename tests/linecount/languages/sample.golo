# "Golo" 5 lines 2 code 2 comments 1 blanks
# a comment line
module Hello # trailing comment

let s = "# not a comment"
