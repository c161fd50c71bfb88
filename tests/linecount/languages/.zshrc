# "Zsh" 7 lines 4 code 2 comments 1 blanks
export PATH=$HOME/bin:$PATH
print "# not a comment
still the string"

echo a#b # trailing
# end
