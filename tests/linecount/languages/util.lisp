; "Common Lisp" 11 lines 5 code 5 comments 1 blanks
(defpackage :demo)
#| outer #| nested |# still a comment
   |#
(defun f (x)
  "a docstring is a string ; here"
  x) ; trailing

;;; end
(defvar *q* #\")
; after a quote character
