#lang racket
; "Racket" 8 lines 3 code 4 comments 1 blanks
#| outer #| nested |# still
   a comment |#

(define s "; not a comment")
;; end
(displayln s)
