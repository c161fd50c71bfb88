// "Stan" 10 lines 6 code 3 comments 1 blanks
data {
  int<lower=0> N; // trailing
  /* a block
     comment */

}
model { print("// not a comment"); }
parameters { real mu; }
#include "priors.stan"
