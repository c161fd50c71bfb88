// "Stata" 8 lines 4 code 3 comments 1 blanks
* star comment
/* a block */
use data, clear

gen y = x * 2 // trailing
display "// not a comment"
summarize y
