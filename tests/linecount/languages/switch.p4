// "P4" 8 lines 4 code 3 comments 1 blanks
#include <core.p4>
/* a block
   comment */

header ethernet_t { bit<48> dst; } // trailing
@name("// not a comment") table t { }
control C() { apply { } }
