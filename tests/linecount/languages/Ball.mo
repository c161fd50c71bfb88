// "Modelica" 8 lines 4 code 3 comments 1 blanks
model Ball
/* a block
   comment */

  Real h "height // not a comment"; // trailing
  parameter Real g = 9.81;
end Ball;
