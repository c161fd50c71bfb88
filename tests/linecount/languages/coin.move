// "Move" 8 lines 4 code 3 comments 1 blanks
module 0x1::coin {
/* a block
   comment */

    const NOTE: vector<u8> = b"// not a comment"; // trailing
    public fun f() {}
}
