-- "Haskell" 11 lines 5 code 5 comments 1 blanks
module Main where
{- outer {- nested -} still
   a comment -}

main :: IO ()
main = putStrLn "-- not a comment" -- trailing
  where foldl' = 1 -- a tick in a name
-- end
q = '"' {- a quote character, then
   a comment -}
