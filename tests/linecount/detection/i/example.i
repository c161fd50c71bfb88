/* example.i */
%module example
%{
#include "example.h"
%}

%include "std_string.i"
extern int fact(int n);
