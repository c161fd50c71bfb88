// "Cairo" 6 lines 3 code 2 comments 1 blanks
fn main() {
    // a comment

    let s = "// not a comment";
}
