// "Chapel" 8 lines 3 code 4 comments 1 blanks
/* outer /* nested */ still
   a comment */
writeln("// not a comment");

var x = 1; // trailing
// end
var t = """a // b""", u = '''c''', v = 'd // e';
