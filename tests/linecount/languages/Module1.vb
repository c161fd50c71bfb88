' "Visual Basic .NET" 7 lines 4 code 2 comments 1 blanks
Module Module1
    ' a comment

    Sub Main()
        Console.WriteLine("' not a comment") ' trailing
    End Sub : End Module
