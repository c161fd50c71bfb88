// "4D" 7 lines 3 code 3 comments 1 blanks
C_TEXT($text)
/* a block */

$text:="// not a comment"  // trailing
ALERT($text)
` an old-style comment
