-- "Alloy" 8 lines 2 code 4 comments 2 blanks
-- a comment line
sig Person { friends: set Person } -- trailing comment

fact { no p: Person | p in p.friends }
/* a block comment

   its end */
