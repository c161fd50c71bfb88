# "NumPy" 8 lines 3 code 4 comments 1 blanks
"""A docstring
over two lines."""
import numpy as np

a = np.arange(10) # trailing
# a comment
s = "# not a comment"
