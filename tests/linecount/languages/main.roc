# "Roc" 8 lines 5 code 2 comments 1 blanks
app [main] {}

# a comment
main = """
    # in a string
    """
c = '#'
