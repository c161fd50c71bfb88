// "CAP CDS" 8 lines 2 code 4 comments 2 blanks
// a comment line
entity Books { key ID : Integer; } // trailing comment

annotate Books with @title: '/* not a comment';
/* a block comment

   its end */
