; "BlitzBasic" 5 lines 2 code 2 comments 1 blanks
; a comment line
Graphics 640, 480 ; trailing comment

Print "; not a comment"
