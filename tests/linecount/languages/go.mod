// "Go Module" 6 lines 3 code 2 comments 1 blanks
module example.com/demo

go 1.22
// a comment
require example.com/x v1.0.0 // indirect
