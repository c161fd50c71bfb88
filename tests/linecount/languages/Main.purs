-- "PureScript" 8 lines 4 code 3 comments 1 blanks
module Main where
{- outer {- nested -} still
   a comment -}

s = """-- raw"""
t = "-- not a comment" -- trailing
u = 1
