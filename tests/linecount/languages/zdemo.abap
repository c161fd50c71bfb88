* "ABAP" 8 lines 4 code 3 comments 1 blanks
REPORT zdemo.
" a quote comment
  " indented

WRITE 'it''s " not a comment'. " trailing
WRITE `back " tick`.
WRITE |template " { 1 }|.
