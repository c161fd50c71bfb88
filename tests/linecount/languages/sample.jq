# "jq" 5 lines 2 code 2 comments 1 blanks
# a comment line
def inc: . + 1; # trailing comment

"# not a comment" | length
