// "Rust" 14 lines 6 code 6 comments 2 blanks
/* outer /* nested */ still a comment
   */
fn main() {
    let a = r##"raw "# with a quote // not a comment"##;
    let b = "multi
// line string";

    /* one */ let c = 1;
    // end
}

/** doc */
/* /* */ */
