// "Gleam" 7 lines 4 code 2 comments 1 blanks
import gleam/io

pub fn main() {
  // a comment
  io.println("// not a comment")
}
