;;;; utils.cl -- small list helpers
(in-package :cl-user)

(defun flatten (tree)
  "Every atom of TREE, in order."
  (cond ((null tree) nil)
        ((atom tree) (list tree))
        (t (mapcan #'flatten tree))))

(defparameter *separator* ", ")
