;; "Emacs Lisp" 8 lines 4 code 3 comments 1 blanks
(setq a "; not a comment
still in the string")

;; a comment
(defun f () nil) ; trailing
(setq q ?\")
; after a quote character
