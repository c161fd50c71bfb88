-- "Agda" 7 lines 3 code 3 comments 1 blanks
module Nat where
{- outer {- nested -} still
   a comment -}

data N : Set where
  zero : N -- trailing
