// "Click" 8 lines 2 code 4 comments 2 blanks
// a comment line
src :: FromDevice(eth0); // trailing comment

p :: Print("/* not a comment");
/* a block comment

   its end */
