// "Unified Parallel C" 8 lines 4 code 3 comments 1 blanks
#include <upc.h>
/* a block
   comment */

int main(void) { // trailing
  printf("// thread %d\n", MYTHREAD); return 0;
}
