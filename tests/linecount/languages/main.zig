// "Zig" 8 lines 5 code 2 comments 1 blanks
const std = @import("std");

/// doc comment
pub fn main() void {
    std.debug.print("// not a comment\n", .{}); // trailing
}
const c = '"';
