# "Parrot" 6 lines 3 code 2 comments 1 blanks
.sub main :main # trailing
    say "# not a comment"

# a comment
.end
