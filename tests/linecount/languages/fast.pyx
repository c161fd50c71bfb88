# "Cython" 11 lines 6 code 4 comments 1 blanks
"""Module docstring."""
cdef int add(int a, int b):
    """Function
    docstring."""
    return a + b  # trailing

s = "# not a comment"
def f(): pass
t = '''# not a comment'''
u = '#'
