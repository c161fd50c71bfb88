// "SystemVerilog" 8 lines 4 code 3 comments 1 blanks
/* a block
   comment */
module top;

  initial $display("// not a comment"); // trailing
endmodule
string t = """// x""";
