// "Wren" 8 lines 4 code 3 comments 1 blanks
/* outer /* nested */ still
   a comment */
var s = """
// raw text
"""

System.print(s) // trailing
