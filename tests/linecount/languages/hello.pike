// "Pike" 9 lines 5 code 3 comments 1 blanks
int main() { // trailing
  /* a block
     comment */

  write("// not a comment\n");
  string s = #"first
// still the string";
}
