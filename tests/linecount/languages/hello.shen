\\ "Shen" 7 lines 3 code 3 comments 1 blanks
\* a block
   comment *\

(define hello \\ trailing
  Name -> (output "\\ not a comment ~A" Name))
(hello "world")
