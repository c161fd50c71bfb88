# "Vyper" 9 lines 4 code 4 comments 1 blanks
"""Module docstring."""
owner: public(address)

@external
def f() -> uint256:
    """Function docstring."""
    return 1  # trailing
# end
