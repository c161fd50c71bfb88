! "Clarion" 5 lines 2 code 2 comments 1 blanks
! a comment line
  PROGRAM ! trailing comment

  MESSAGE('! not a comment')
