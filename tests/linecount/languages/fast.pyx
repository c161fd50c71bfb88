# "Cython" 9 lines 4 code 4 comments 1 blanks
"""Module docstring."""
cdef int add(int a, int b):
    """Function
    docstring."""
    return a + b  # trailing

s = "# not a comment"
def f(): pass
