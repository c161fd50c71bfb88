// "Ox" 8 lines 4 code 3 comments 1 blanks
#include <oxstd.oxh>
/* a block
   comment */

main() { // trailing
    println("// not a comment");
}
