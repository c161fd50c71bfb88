-- "Lean" 9 lines 4 code 4 comments 1 blanks
/- outer /- nested -/ still
   a comment -/
def s : String := "-- not a comment"

theorem t : True := trivial -- trailing
#eval s
def q : Char := '"' /- a quote character, then
   a comment -/
