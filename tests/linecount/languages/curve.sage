# "Sage" 7 lines 3 code 3 comments 1 blanks
"""Plots a curve."""
E = EllipticCurve([0, 1]) # trailing

# a comment
print("# not a comment")
x = var('x')
