// "XC" 8 lines 4 code 3 comments 1 blanks
#include <xs1.h>
/* a block
   comment */

out port led = XS1_PORT_1A; // trailing
int main() { printstr("// not a comment"); return 0; }
char c = '\'';
