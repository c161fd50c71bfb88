# "Parrot Assembly" 6 lines 3 code 2 comments 1 blanks
    set I1, 10 # trailing
    print "# not a comment\n"

# a comment
    end
