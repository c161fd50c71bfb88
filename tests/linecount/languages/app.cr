# "Crystal" 7 lines 4 code 2 comments 1 blanks
def hi(name)
  "# not a comment #{name}"
end

# a comment
puts hi("x") # trailing
