' "Visual Basic for Applications" 6 lines 3 code 2 comments 1 blanks
Sub Main()
    ' a quote comment

    MsgBox "it's ""quoted"" ' not a comment" ' trailing
End Sub
