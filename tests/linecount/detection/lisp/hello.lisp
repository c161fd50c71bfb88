#!/usr/bin/env newlisp
; Greets each name.
(define (greet name)
  (println "Hello, " name "!"))

(map greet '("Ann" "Bob"))
(exit)
