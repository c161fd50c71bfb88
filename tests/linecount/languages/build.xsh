# "Xonsh" 7 lines 3 code 3 comments 1 blanks
"""Builds the demo."""
$PATH.append('/opt/bin') # trailing

# a comment
echo "# not a comment"
ls -l
