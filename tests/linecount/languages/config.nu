# "Nushell" 6 lines 3 code 2 comments 1 blanks
let s = "# not a comment"

# a comment
def greet [] { print $s } # trailing
greet
