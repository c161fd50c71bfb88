# "Glyph" 5 lines 2 code 2 comments 1 blanks
# a comment line
set x 1 # trailing comment

puts "# not a comment"
