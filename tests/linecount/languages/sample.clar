; "Clarity" 5 lines 2 code 2 comments 1 blanks
; a comment line
(define-constant owner tx-sender) ; trailing comment

(print "; not a comment")
