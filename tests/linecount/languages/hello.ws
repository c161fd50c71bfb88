// "Witcher Script" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

exec function hello() { // trailing
  LogChannel('Demo', "// not a comment");
}
