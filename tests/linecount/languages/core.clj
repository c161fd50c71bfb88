; "Clojure" 10 lines 5 code 4 comments 1 blanks
(ns demo.core)

;; a comment
(def s "; not a comment
still the string")
(defn f [x] x) ; trailing
;;; last
(def q \")
; after a quote character
