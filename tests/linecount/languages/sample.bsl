// "1C Enterprise" 5 lines 2 code 2 comments 1 blanks
// a comment line
Message("Hello"); // trailing comment

Text = "// not a comment";
