dnl "M4" 6 lines 3 code 2 comments 1 blanks
define(`GREETING', `hello')
# a hash comment

GREETING dnl trailing
undefine(`GREETING')
