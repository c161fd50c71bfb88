# "Nit" 7 lines 4 code 2 comments 1 blanks
module hello # trailing

# a comment
print "# not a comment"
print """
# still the string"""
