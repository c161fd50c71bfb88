use std::env;

/// Prints the arguments, one a line.
fn main() {
    for arg in env::args().skip(1) {
        println!("{arg}");
    }
}
