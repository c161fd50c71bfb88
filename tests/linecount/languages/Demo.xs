/* "XS" 9 lines 4 code 4 comments 1 blanks */
#include "EXTERN.h"
MODULE = Demo  PACKAGE = Demo
=pod
the documentation
=cut

int hello() // trailing
    CODE: RETVAL = printf("/* not a comment */");
