; "mIRC Script" 8 lines 4 code 3 comments 1 blanks
on *:JOIN:#chan:{
  /* a block
     comment */

  msg $chan Welcome $nick ; not a comment
}
alias hi { echo -a hi }
