// "Stan" 9 lines 5 code 3 comments 1 blanks
data {
  int<lower=0> N; // trailing
  /* a block
     comment */

}
model { print("// not a comment"); }
parameters { real mu; }
