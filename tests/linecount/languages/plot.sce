// "Scilab" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */
s = "it""s // not a comment";

disp(s) // trailing
x = 1;
