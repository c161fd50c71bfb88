// "V" 9 lines 5 code 3 comments 1 blanks
/* outer /* nested */ still
   a comment */
fn main() {

	println(r"C:\dir\ // not a comment") // trailing
	println('it\'s')
}
r := `a`
