// "Go Module" 7 lines 4 code 2 comments 1 blanks
module example.com/demo

go 1.22
// a comment
require example.com/x v1.0.0 // indirect
replace `example.com/y` => ../y // trailing
