; "AutoIt" 8 lines 2 code 4 comments 2 blanks
; a comment line
Local $x = 1 ; trailing comment

MsgBox(0, "Hi", "; not a comment")
#cs a block comment

   its end #ce
