' "VBScript" 8 lines 4 code 3 comments 1 blanks
Dim s
REM a rem comment
  rem indented
Remaining = 1

s = "' not a comment" ' trailing
WScript.Echo s
