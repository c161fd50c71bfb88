// "C3" 8 lines 2 code 4 comments 2 blanks
// a comment line
module hello; // trailing comment

fn void main() { io::printn("/* not a comment"); }
/* a block comment

   its end */
