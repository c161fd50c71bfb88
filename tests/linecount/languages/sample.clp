; "CLIPS" 5 lines 2 code 2 comments 1 blanks
; a comment line
(defrule hello => (printout t hi crlf)) ; trailing comment

(printout t "; not a comment" crlf)
