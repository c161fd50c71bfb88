// "RenderScript" 7 lines 3 code 3 comments 1 blanks
#pragma version(1)
/* a block
   comment */

#pragma rs java_package_name(com.example) // trailing
static const char *name = "// not a comment";
