# "Vyper" 11 lines 5 code 5 comments 1 blanks
"""Module docstring."""
owner: public(address)

@external
def f() -> uint256:
    """Function docstring."""
    return 1  # trailing
# end
t: String[10] = '''#x'''
'''A statement string counts as a comment.'''
