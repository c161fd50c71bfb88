// "SWIG" 8 lines 4 code 3 comments 1 blanks
%module example
/* a block
   comment */

%{
#include "example.h" // trailing
%}
