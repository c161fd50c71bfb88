" "Vim Script" 7 lines 4 code 2 comments 1 blanks
let s = 'a " not a comment'
  " indented comment

function! F()
  return s
endfunction
