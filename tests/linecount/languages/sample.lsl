// "LSL" 9 lines 3 code 4 comments 2 blanks
// a comment line
default { // trailing comment

    state_entry() { llSay(0, "/* not a comment"); }
}
/* a block comment

   its end */
