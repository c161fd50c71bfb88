/* "Yacc" 8 lines 5 code 2 comments 1 blanks */
%{
/* a C comment */
%}

%%
expr : expr '+' term // trailing
     ;
