; "wisp" 5 lines 2 code 2 comments 1 blanks
(defn hello [name] ; trailing

;; a comment
  (console.log "; not a comment" name))
