// "POV-Ray SDL" 8 lines 4 code 3 comments 1 blanks
#include "colors.inc"
/* outer /* nested */ still
   a comment */

camera { location <0, 2, -3> look_at <0, 1, 2> } // trailing
#debug "// not a comment\n"
sphere { <0, 1, 2>, 2 texture { pigment { color Yellow } } }
