-- "Dhall" 8 lines 4 code 3 comments 1 blanks
{- outer {- nested -} still
   a comment -}
let name = "-- not a comment"

let text = ''
  -- still text
  ''
