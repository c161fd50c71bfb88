; "Common Lisp" 9 lines 4 code 4 comments 1 blanks
(defpackage :demo)
#| outer #| nested |# still a comment
   |#
(defun f (x)
  "a docstring is a string ; here"
  x) ; trailing

;;; end
