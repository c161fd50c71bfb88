// "Xojo" 7 lines 4 code 2 comments 1 blanks
#tag Class
Protected Class App ' trailing
	Dim s As String = "it's ""quoted"" // not a comment"

	Rem a comment
End Class
