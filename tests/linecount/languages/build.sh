#!/bin/sh
# "Shell" 10 lines 6 code 3 comments 1 blanks
echo "a # not a comment"
echo a#b
x=${#HOME}

echo 'single
# in a string'
# last comment
done=1
