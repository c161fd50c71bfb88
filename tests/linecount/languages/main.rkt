#lang racket
; "Racket" 10 lines 4 code 5 comments 1 blanks
#| outer #| nested |# still
   a comment |#

(define s "; not a comment")
;; end
(displayln s)
(define q #\")
; after a quote character
