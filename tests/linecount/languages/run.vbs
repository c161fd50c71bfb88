' "VBScript" 7 lines 3 code 3 comments 1 blanks
Dim s
REM a rem comment
  rem indented

s = "' not a comment" ' trailing
WScript.Echo s
