// "Uno" 8 lines 4 code 3 comments 1 blanks
using Uno;
/* a block
   comment */

public class App { // trailing
    string S = "// not a comment";
}
