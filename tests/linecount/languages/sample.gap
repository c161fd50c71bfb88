# "GAP" 5 lines 2 code 2 comments 1 blanks
# a comment line
x := 2^10; # trailing comment

s := "# not a comment";
