# "Mojo" 11 lines 6 code 4 comments 1 blanks
"""Module docstring."""
fn add(a: Int, b: Int) -> Int:
    """Function
    docstring."""
    return a + b  # trailing

def main():
    print("# not a comment")
var t = '''# x'''
var c = '#'
