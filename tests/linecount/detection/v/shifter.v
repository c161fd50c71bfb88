// Barrel shifter; the header spans lines.
module shifter
  #(parameter W = 8)
  (input  wire [W-1:0] in,
   input  wire [2:0]   amount,
   output wire [W-1:0] out);

  assign out = in << amount;
endmodule
