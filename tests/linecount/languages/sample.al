// "AL" 8 lines 2 code 4 comments 2 blanks
// a comment line
codeunit 50100 Hello // trailing comment

    Message('/* not a comment');
/* a block comment

   its end */
