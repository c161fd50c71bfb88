// "SystemVerilog" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */
module top;

  initial $display("// not a comment"); // trailing
endmodule
