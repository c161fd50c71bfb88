; "LLVM" 6 lines 3 code 2 comments 1 blanks
@s = constant [4 x i8] c"a;b\00"

; a comment
define i32 @f() { ret i32 0 } ; trailing
declare i32 @g()
