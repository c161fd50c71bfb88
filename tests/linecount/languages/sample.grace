// "Grace" 5 lines 2 code 2 comments 1 blanks
// a comment line
print "hello" // trailing comment

def s = "// not a comment"
