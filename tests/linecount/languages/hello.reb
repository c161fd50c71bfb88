; "Rebol" 7 lines 4 code 2 comments 1 blanks
REBOL [Title: "Hello"]
s: {a multi-line
; string}

; a comment
print s ; trailing
