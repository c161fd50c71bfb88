# "Ring" 8 lines 4 code 3 comments 1 blanks
see "# not a comment" + nl // trailing
/* a block
   comment */

func main
    x = '// nor this'
    see `/* nor this */`
