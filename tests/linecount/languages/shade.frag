// "GLSL" 7 lines 3 code 3 comments 1 blanks
#version 330 core
/* a block
   comment */
out vec4 color;

void main() { color = vec4(1.0); } // trailing
