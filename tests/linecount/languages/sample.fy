# "Fancy" 5 lines 2 code 2 comments 1 blanks
# a comment line
"hello" println # trailing comment

s = "# not a comment"
