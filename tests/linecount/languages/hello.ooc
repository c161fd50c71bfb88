// "ooc" 6 lines 3 code 2 comments 1 blanks
import structs/ArrayList // trailing
/* a comment */

main: func { "// not a comment" println() }
c := '\''
