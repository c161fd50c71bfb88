// "CartoCSS" 8 lines 2 code 4 comments 2 blanks
// a comment line
#roads { line-width: 2; } // trailing comment

#labels { text-name: "/* not a comment"; }
/* a block comment

   its end */
