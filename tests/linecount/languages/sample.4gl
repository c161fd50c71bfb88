# "Genero" 9 lines 3 code 4 comments 2 blanks
# a comment line
MAIN # trailing comment

  DISPLAY "{ not a comment"
END MAIN
{ a block comment

   its end }
