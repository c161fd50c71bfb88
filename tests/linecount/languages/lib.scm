; "Scheme" 10 lines 4 code 5 comments 1 blanks
#| outer #| nested |# still
   a comment |#
(define (f x) x)

(define s "; not a comment")
;; end
(f s)
(define q #\")
; after a quote character
