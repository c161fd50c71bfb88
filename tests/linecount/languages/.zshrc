# "Shell" 8 lines 5 code 2 comments 1 blanks
export PATH=$HOME/bin:$PATH
print "# not a comment
still the string"

echo a#b # trailing
# end
echo 'a # b'
