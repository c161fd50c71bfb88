# "Fish" 7 lines 4 code 2 comments 1 blanks
set -x PATH $HOME/bin $PATH
echo "# not a comment
still the string"

echo a#b # trailing
# end
