; "LFE" 8 lines 2 code 4 comments 2 blanks
; a comment line
(defun hello () 'world) ; trailing comment

(io:format "; not a comment")
#| a block comment

   its end |#
