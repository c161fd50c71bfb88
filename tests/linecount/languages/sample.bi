' "FreeBasic" 8 lines 2 code 4 comments 2 blanks
' a comment line
Dim x As Integer = 1 ' trailing comment

Print "' not a comment"
/' a block comment

   its end '/
