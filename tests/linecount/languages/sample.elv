# "Elvish" 5 lines 2 code 2 comments 1 blanks
# a comment line
var x = 1 # trailing comment

echo "# not a comment"
