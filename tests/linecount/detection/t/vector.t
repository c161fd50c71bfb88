-- a vector type and a terra function over it
local C = terralib.includec("stdio.h")

struct Vec { x : float; y : float }

terra length2(v : Vec) : float
  return v.x * v.x + v.y * v.y
end

terra main()
  var v = Vec { 3, 4 }
  C.printf("%f\n", length2(v))
end

main()
