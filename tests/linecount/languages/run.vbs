' "VBScript" 5 lines 3 code 1 comments 1 blanks
Dim s

s = "' not a comment" ' trailing
WScript.Echo s
