// "Chapel" 7 lines 2 code 4 comments 1 blanks
/* outer /* nested */ still
   a comment */
writeln("// not a comment");

var x = 1; // trailing
// end
