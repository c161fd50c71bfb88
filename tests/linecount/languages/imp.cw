;redcode "Redcode" 5 lines 2 code 2 comments 1 blanks
;name Imp

imp: mov 0, 1 ; trailing
     end imp
