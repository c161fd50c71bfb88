# "Tcl" 7 lines 4 code 2 comments 1 blanks
set a 1 ;# trailing
puts "# not a comment
still the string"

  # indented comment
puts a#b
