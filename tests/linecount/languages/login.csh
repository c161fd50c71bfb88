#!/bin/csh
# "Tcsh" 7 lines 4 code 2 comments 1 blanks
set a = "x # not a comment"

echo a#b
echo done # trailing
echo 'a # b'
