# "Janet" 8 lines 5 code 2 comments 1 blanks
(def s ``
# in a long string
``)

# a comment
(print s) # trailing
(def t `a # b`)
