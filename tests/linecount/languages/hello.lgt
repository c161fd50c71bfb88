% "Logtalk" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */
:- object(hello).

	greet :- write('% not a comment'). % trailing
:- end_object.
