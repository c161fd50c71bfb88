# "fish" 8 lines 5 code 2 comments 1 blanks
set -x PATH $HOME/bin $PATH
echo "# not a comment
still the string"

echo a#b # trailing
# end
echo 'a # b'
