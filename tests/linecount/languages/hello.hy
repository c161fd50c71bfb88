; "Hy" 6 lines 3 code 2 comments 1 blanks
(setv s "; not a comment
still the string")

;; a comment
(print s) ; trailing
