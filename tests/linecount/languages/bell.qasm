// "OpenQASM" 7 lines 3 code 3 comments 1 blanks
OPENQASM 3.0;
/* a block
   comment */

include "stdgates.inc"; // trailing
qubit[2] q;
