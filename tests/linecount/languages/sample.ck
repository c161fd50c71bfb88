// "ChucK" 8 lines 2 code 4 comments 2 blanks
// a comment line
SinOsc s => dac; // trailing comment

<<< "/* not a comment" >>>;
/* a block comment

   its end */
