// "Hare" 8 lines 5 code 2 comments 1 blanks
use fmt;

export fn main() void = {
	// a comment
	fmt::println("// not a comment")!; const r = `a // b`;
};
const c = '"';
