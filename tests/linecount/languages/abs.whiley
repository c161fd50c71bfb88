// "Whiley" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

function abs(int x) -> (int r): // trailing
    return x >= 0 ? x : -x
string s = "// not a comment"
