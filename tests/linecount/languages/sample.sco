; "Csound Score" 8 lines 2 code 4 comments 2 blanks
; a comment line
i 1 0 1 ; trailing comment

i 2 0 1 "/* not a comment"
/* a block comment

   its end */
