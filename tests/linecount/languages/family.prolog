% "Prolog" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */
parent(tom, bob).

greet :- write('% not a comment'). % trailing
ok :- write("/* nor this */").
