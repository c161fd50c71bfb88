// "OpenCL" 8 lines 4 code 3 comments 1 blanks
/* a block
   comment */
__kernel void add(__global float *a) {

  a[0] = 1.0f; // trailing
}
constant char q = '"';
