# "CoffeeScript" 14 lines 8 code 4 comments 2 blanks
###
A block comment

###
s = "# not a comment"
t = """
  # in a heredoc
"""
f = (x) -> x # trailing

u = '''# in a heredoc'''
v = '# single'
w = `js // embedded`
