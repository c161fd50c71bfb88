' "REALbasic" 7 lines 4 code 2 comments 1 blanks
Sub Hello() // trailing
  MsgBox "it's ""quoted"" ' not a comment"

  REM a comment
  Dim n As Integer = 1
End Sub
