-- "Lean" 7 lines 3 code 3 comments 1 blanks
/- outer /- nested -/ still
   a comment -/
def s : String := "-- not a comment"

theorem t : True := trivial -- trailing
#eval s
