#!/usr/bin/env python3
# "Python" 22 lines 9 code 8 comments 5 blanks
"""Module docstring
over two lines."""

import os


def f(x):
    r'''A raw docstring.'''
    s = """not a docstring:
    an expression"""
    t = "# not a comment"
    return (
        """inside brackets: a string"""
    )


class C:
    """One line."""  # and a comment
    # a comment line
    '''trailing text'''
