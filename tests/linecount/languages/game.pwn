// "Pawn" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */
main() {

  print("// not a comment"); // trailing
}
