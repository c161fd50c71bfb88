# "Crystal" 8 lines 5 code 2 comments 1 blanks
def hi(name)
  "# not a comment #{name}"
end

# a comment
puts hi("x") # trailing
c = '#'
