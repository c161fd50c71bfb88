-- "Idris" 7 lines 3 code 3 comments 1 blanks
module Main
{- outer {- nested -} still
   a comment -}

main : IO ()
main = putStrLn "-- not a comment" -- trailing
