; "G-code" 9 lines 3 code 4 comments 2 blanks
; a comment line
G21 ; trailing comment

G1 X10 Y10 F300
M30
( a block comment

   its end )
