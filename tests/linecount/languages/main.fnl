;; "Fennel" 6 lines 3 code 2 comments 1 blanks
(local s "; not a comment
still the string")

;; a comment
(print s)
