C "Fortran" 9 lines 4 code 4 comments 1 blanks
      PROGRAM LEGACY
c     lower-case comment
*     star comment

      PRINT *, 'C not a comment'
      ! free-style comment
      X = 1.0 ! trailing
      END
