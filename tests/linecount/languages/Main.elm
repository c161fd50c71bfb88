-- "Elm" 10 lines 5 code 4 comments 1 blanks
module Main exposing (main)
{- outer {- nested -} still
   a comment -}

main =
    text "-- not a comment" -- trailing
-- end
s2 = """-- x"""
c = '"'
