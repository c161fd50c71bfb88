; "SMT" 7 lines 4 code 2 comments 1 blanks
(declare-const x Int) ; trailing
(assert (> x 0))

; a comment
(echo "; not a ""comment""")
(declare-const |a ; b| Int)
