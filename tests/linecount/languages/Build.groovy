// "Groovy" 11 lines 7 code 3 comments 1 blanks
def s = '''
// not a comment
'''
def d = $/ // dollar slashy /$
/* block */

def f(x) { x } // trailing
println "/* not a comment */"
// end
def c = """// z"""
