#!/bin/csh
# "Csh" 6 lines 3 code 2 comments 1 blanks
set a = "x # not a comment"

echo a#b
echo done # trailing
