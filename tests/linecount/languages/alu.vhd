-- "VHDL" 9 lines 5 code 3 comments 1 blanks
library ieee;
/* a block
   comment */
entity alu is

  port (clk : in bit); -- trailing
end alu;
architecture a of alu is begin assert clk'event report "-- not a comment"; end a;
