-- "Haskell" 9 lines 4 code 4 comments 1 blanks
module Main where
{- outer {- nested -} still
   a comment -}

main :: IO ()
main = putStrLn "-- not a comment" -- trailing
  where foldl' = 1 -- a tick in a name
-- end
