// "Bluespec" 9 lines 3 code 4 comments 2 blanks
// a comment line
module mkTop (Empty); // trailing comment

   rule r; $display("/* not a comment"); endrule
endmodule
/* a block comment

   its end */
