;;; Helpers for the drawing commands.
(defun deg->rad (d)
  (* pi (/ d 180.0)))
