// "Pawn" 8 lines 4 code 3 comments 1 blanks
/* a block
   comment */
main() {

  print("// not a comment"); // trailing
}
new c = '"';
