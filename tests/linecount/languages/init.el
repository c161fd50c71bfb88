;; "Emacs Lisp" 6 lines 3 code 2 comments 1 blanks
(setq a "; not a comment
still in the string")

;; a comment
(defun f () nil) ; trailing
