# "BQN" 5 lines 2 code 2 comments 1 blanks
# a comment line
a ← 1 + 2 # trailing comment

•Out "# not a comment"
