;; A small R6RS library.
(library (util strings)
  (export string-join)
  (import (rnrs))

  (define (string-join parts sep)
    (if (null? parts)
        ""
        (fold-left (lambda (acc s) (string-append acc sep s))
                   (car parts) (cdr parts)))))
