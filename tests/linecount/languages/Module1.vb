' "Visual Basic .NET" 9 lines 5 code 3 comments 1 blanks
Module Module1
    REM a rem comment
    Dim remaining As Integer = 1
    ' a comment

    Sub Main()
        Console.WriteLine("' not a comment") ' trailing
    End Sub : End Module
