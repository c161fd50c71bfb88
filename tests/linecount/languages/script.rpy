# "Ren'Py" 7 lines 4 code 2 comments 1 blanks
label start: # trailing
    "It was a dark # and stormy night."

    # a comment
    e "Hello."
    return
