model Ball "A falling ball"
  parameter Real g = 9.81;
  Real h(start = 10);
  Real v(start = 0);
equation
  der(h) = v;
  der(v) = -g;
end Ball;
