; "Arc" 5 lines 2 code 2 comments 1 blanks
; a comment line
(def greet (name) (prn "hi " name)) ; trailing comment

(prn "; not a comment")
