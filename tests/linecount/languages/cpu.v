// "Verilog" 8 lines 3 code 4 comments 1 blanks
/* a block
   comment */
module cpu(input clk);

  initial $display("// not a comment"); // trailing
endmodule
// end
