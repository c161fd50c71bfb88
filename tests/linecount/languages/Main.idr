-- "Idris" 10 lines 5 code 4 comments 1 blanks
module Main
{- outer {- nested -} still
   a comment -}

main : IO ()
main = putStrLn "-- not a comment" -- trailing
s = """-- x"""
q = '"' {- a quote character, then
   a comment -}
