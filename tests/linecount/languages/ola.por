// "Portugol" 8 lines 4 code 3 comments 1 blanks
programa {
  /* a block
     comment */

  funcao inicio() { // trailing
    escreva("// not a comment")
  } }
