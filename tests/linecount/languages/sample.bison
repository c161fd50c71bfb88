// "Bison" 9 lines 3 code 4 comments 2 blanks
// a comment line
%token NUM // trailing comment

exp: NUM | exp '+' exp ;
msg: "/* not a comment" ;
/* a block comment

   its end */
