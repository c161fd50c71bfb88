// "Yul" 8 lines 4 code 3 comments 1 blanks
object "Demo // not a comment" {
    /* a block
       comment */

    code { // trailing
        sstore(0, 1)
    } }
