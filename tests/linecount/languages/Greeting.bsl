// "1C Enterprise" 8 lines 5 code 2 comments 1 blanks
Procedure Hello() // trailing
	Message("// not a comment");

	Text = "first
	|// still the string";
	// a comment
EndProcedure
