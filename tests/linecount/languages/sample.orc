; "Csound" 9 lines 3 code 4 comments 2 blanks
; a comment line
instr 1 ; trailing comment

  prints "/* not a comment"
endin
/* a block comment

   its end */
