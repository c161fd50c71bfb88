-- "Curry" 10 lines 3 code 5 comments 2 blanks
-- a comment line
main = print 42 -- trailing comment

s = "{- not a comment"
{- a block comment

   its end -}
q = '"' {- a quote character, then
   a comment -}
