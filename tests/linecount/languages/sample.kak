# "KakouneScript" 5 lines 2 code 2 comments 1 blanks
# a comment line
set-option global tabstop 4 # trailing comment

echo "# not a comment"
