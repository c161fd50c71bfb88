' "VBA" 8 lines 4 code 3 comments 1 blanks
Sub Main()
    Rem a rem comment
    RemoveItem 1
    ' a quote comment

    MsgBox "it's ""quoted"" ' not a comment" ' trailing
End Sub
