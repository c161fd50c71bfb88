// "OpenSCAD" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

cube([10, 10, 10]); // trailing
echo("// not a comment");
sphere(r = 5);
