' "BlitzMax" 5 lines 2 code 2 comments 1 blanks
' a comment line
Local x:Int = 1 ' trailing comment

Print "' not a comment"
