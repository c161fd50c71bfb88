; "Clojure" 8 lines 4 code 3 comments 1 blanks
(ns demo.core)

;; a comment
(def s "; not a comment
still the string")
(defn f [x] x) ; trailing
;;; last
