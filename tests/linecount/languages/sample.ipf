// "IGOR Pro" 6 lines 3 code 2 comments 1 blanks
// a comment line
Function Hello() // trailing comment

	Print "// not a comment"
End
