// "Cairo" 7 lines 4 code 2 comments 1 blanks
fn main() {
    // a comment

    let s = "// not a comment";
}
const C: felt252 = 'a//b';
