# "Talon" 6 lines 3 code 2 comments 1 blanks
app: vscode
-

  # a comment
save file: key("ctrl-s")
