; "Red" 6 lines 3 code 2 comments 1 blanks
Red [Title: "Hello"]

; a comment
s: "^"; not a comment"
print s ; trailing
