// "Bicep" 8 lines 4 code 3 comments 1 blanks
/* a block
   comment */
param name string = 'x // not a comment'

var s = '''
// not a comment
'''
