-- "AppleScript" 8 lines 3 code 4 comments 1 blanks
(* outer (* nested *) still
   a comment *)
# hash comment
set s to "-- not a comment"

display dialog s -- trailing
say s
