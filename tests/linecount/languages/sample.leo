// "Leo" 9 lines 3 code 4 comments 2 blanks
// a comment line
program hello.aleo { // trailing comment

    transition main(a: u32) -> u32 { return a; } // "/*"
}
/* a block comment

   its end */
