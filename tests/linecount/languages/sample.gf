-- "Grammatical Framework" 9 lines 3 code 4 comments 2 blanks
-- a comment line
abstract Hello = { -- trailing comment

  flags startcat = "{- not a comment" ;
}
{- a block comment

   its end -}
