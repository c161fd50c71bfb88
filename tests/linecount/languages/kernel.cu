// "Cuda" 10 lines 6 code 3 comments 1 blanks
#include <cstdio>

/* a block
   comment */
__global__ void k(int *p) {
    const char *s = "// not a comment";
    p[0] = 1; // trailing
}
const char *r = R"(// raw)"; char q = '"';
