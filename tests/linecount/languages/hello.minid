// "MiniD" 7 lines 4 code 2 comments 1 blanks
module hello
/* a comment */

function main() // trailing
	writeln("// not a comment", @"C:\dir")
writeln('/')
