! "DIGITAL Command Language" 5 lines 2 code 2 comments 1 blanks
! a comment line
$ SET DEFAULT SYS$LOGIN ! trailing comment

$ WRITE SYS$OUTPUT "! not a comment"
