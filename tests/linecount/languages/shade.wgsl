// "WGSL" 7 lines 3 code 3 comments 1 blanks
/* outer /* nested */ still
   a comment */
@fragment

fn main() -> @location(0) vec4f { return vec4f(1.0); } // trailing
const x = 1;
