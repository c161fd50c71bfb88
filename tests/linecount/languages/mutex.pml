// "Promela" 8 lines 4 code 3 comments 1 blanks
bool busy;
/* a block
   comment */

active proctype P() { // trailing
  printf("/* not a comment */\n")
}
