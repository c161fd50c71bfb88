! "Fortran Free Form" 7 lines 4 code 2 comments 1 blanks
program solve
  implicit none

  ! a comment
  print *, "! not a comment", 'it''s' ! trailing
end program solve
