/ "q" 6 lines 3 code 2 comments 1 blanks
sum:{x+/y} / trailing
avg:{(+/x)%count x}

  / a comment
show "/ not a comment"
