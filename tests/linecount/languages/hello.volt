// "Volt" 8 lines 4 code 3 comments 1 blanks
module hello;
/+ outer /+ nested +/ still
   a comment +/

import watt.io; // trailing
fn main() i32 { writeln("// not a comment"); return 0; }
auto raw = `C:\/*`;
