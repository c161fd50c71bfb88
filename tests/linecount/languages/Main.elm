-- "Elm" 8 lines 3 code 4 comments 1 blanks
module Main exposing (main)
{- outer {- nested -} still
   a comment -}

main =
    text "-- not a comment" -- trailing
-- end
