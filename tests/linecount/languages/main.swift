// "Swift" 9 lines 5 code 3 comments 1 blanks
/* outer /* nested */ still a comment */
let s = """
// not a comment
"""

print("/* nor this */") // trailing
/// doc
let x = 1
