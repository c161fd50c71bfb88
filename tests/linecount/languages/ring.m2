-- "Macaulay2" 9 lines 4 code 4 comments 1 blanks
R = QQ[x,y] -- trailing
-* a block
   comment *-

f = x^2 + y
s = "-- not a comment"
t = ///-* also a string *-///
-- the end
