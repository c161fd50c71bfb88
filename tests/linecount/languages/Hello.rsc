// "Rascal" 7 lines 3 code 3 comments 1 blanks
module Hello
/* a block
   comment */

import IO; // trailing
void main() { println("// not a comment"); }
