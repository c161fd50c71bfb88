' "Monkey" 9 lines 4 code 4 comments 1 blanks
Strict
#Rem
  a block comment
#End

Function Main:Int() ' trailing
	Print "' not a ~qcomment~q"
End
