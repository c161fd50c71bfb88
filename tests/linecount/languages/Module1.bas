' "Visual Basic for Applications" 7 lines 3 code 3 comments 1 blanks
Sub Main()
    Rem a rem comment
    ' a quote comment

    MsgBox "it's ""quoted"" ' not a comment" ' trailing
End Sub
