-- "Opal" 7 lines 4 code 2 comments 1 blanks
IMPLEMENTATION Hello
IMPORT Denotation ONLY ++

/* a comment */
DEF hello == "-- not a comment" -- trailing
DEF world == "world"
