// "Inno Setup" 5 lines 2 code 2 comments 1 blanks
// a comment line
[Setup]

AppName="; not a comment"
