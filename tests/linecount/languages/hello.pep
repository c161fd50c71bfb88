; "Pep8" 7 lines 4 code 2 comments 1 blanks
         STRO    msg,d       ; trailing
         STOP

; a comment
msg:     .ASCII  "; not a comment\x00"
         .END
