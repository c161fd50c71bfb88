NB. "J" 6 lines 3 code 2 comments 1 blanks
mean =: +/ % #

NB. a comment
s =: 'it''s NB. not a comment'
mean 1 2 3 NB. trailing
