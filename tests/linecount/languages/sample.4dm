// "4D" 9 lines 3 code 4 comments 2 blanks
// a comment line
$count:=$count+1 // trailing comment

$text:="/* not a comment"
ALERT($text)
/* a block comment

   its end */
