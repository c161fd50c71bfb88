-- "Agda" 9 lines 4 code 4 comments 1 blanks
module Nat where
{- outer {- nested -} still
   a comment -}

data N : Set where
  zero : N -- trailing
q = '"' {- a quote character, then
   a comment -}
