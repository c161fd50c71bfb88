// "Metal" 8 lines 3 code 4 comments 1 blanks
#include <metal_stdlib>
/* a block
   comment */

kernel void k(device float *p [[buffer(0)]]) { p[0] = 1; } // trailing
// end
constant char q = '"'; constant auto r = R"(// raw)";
