# "CoffeeScript" 11 lines 5 code 4 comments 2 blanks
###
A block comment

###
s = "# not a comment"
t = """
  # in a heredoc
"""
f = (x) -> x # trailing

