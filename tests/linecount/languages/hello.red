; "Red" 8 lines 5 code 2 comments 1 blanks
Red [Title: "Hello"]

; a comment
s: "^"; not a comment"
print s ; trailing
s2: {multi
; in braces}
