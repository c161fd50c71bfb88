/* "REXX" 8 lines 3 code 4 comments 1 blanks */
/* outer /* nested */ still
   a comment */
say "it""s /* not a comment */"

-- a line comment
say 'done' -- trailing
exit
