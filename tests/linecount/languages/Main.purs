-- "PureScript" 10 lines 5 code 4 comments 1 blanks
module Main where
{- outer {- nested -} still
   a comment -}

s = """-- raw"""
t = "-- not a comment" -- trailing
u = 1
q = '"' {- a quote character, then
   a comment -}
