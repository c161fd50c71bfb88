// "FLUX" 8 lines 2 code 4 comments 2 blanks
// a comment line
typedef Image = image; // trailing comment

Image Read(string f) => "/* not a comment";
/* a block comment

   its end */
