; "PureBasic" 7 lines 4 code 2 comments 1 blanks
OpenConsole() ; trailing
PrintN("; not a comment")

; a comment
PrintN(~"tab\t\"; here\"")
Input()
