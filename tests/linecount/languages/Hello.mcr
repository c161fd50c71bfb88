-- "MAXScript" 8 lines 4 code 3 comments 1 blanks
macroScript Hello category:"Demo"
(
/* a block
   comment */

	print "-- not a comment" -- trailing
)
