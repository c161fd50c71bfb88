-- "Curry" 8 lines 2 code 4 comments 2 blanks
-- a comment line
main = print 42 -- trailing comment

s = "{- not a comment"
{- a block comment

   its end -}
