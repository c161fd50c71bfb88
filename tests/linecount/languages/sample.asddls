// "ABAP CDS" 8 lines 2 code 4 comments 2 blanks
// a comment line
define view ZFlights as select from sflight // trailing comment

{ key carrid, 'a /* b' as note }
/* a block comment

   its end */
