// "CodeQL" 8 lines 2 code 4 comments 2 blanks
// a comment line
import javascript // trailing comment

select "/* not a comment"
/* a block comment

   its end */
