# "Roc" 7 lines 4 code 2 comments 1 blanks
app [main] {}

# a comment
main = """
    # in a string
    """
