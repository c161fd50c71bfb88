-- "Idris" 8 lines 4 code 3 comments 1 blanks
module Main
{- outer {- nested -} still
   a comment -}

main : IO ()
main = putStrLn "-- not a comment" -- trailing
s = """-- x"""
