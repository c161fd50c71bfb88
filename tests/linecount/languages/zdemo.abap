* "ABAP" 7 lines 3 code 3 comments 1 blanks
REPORT zdemo.
" a quote comment
  " indented

WRITE 'it''s " not a comment'. " trailing
WRITE `back " tick`.
