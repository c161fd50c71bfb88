[ "Inform 7" 8 lines 2 code 4 comments 2 blanks ]
[ a comment ]
The Kitchen is a room. [ trailing ]

The description is "[not a comment] here".
[ a block comment

   its end ]
