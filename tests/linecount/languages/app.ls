# "LiveScript" 10 lines 6 code 3 comments 1 blanks
/* a block
   comment */
s = "# not a comment"

f = (x) -> x # trailing
f s
t = """# x"""
u = '''# y'''
v = '# z'
