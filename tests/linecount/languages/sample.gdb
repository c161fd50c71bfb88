# "GDB" 5 lines 2 code 2 comments 1 blanks
# a comment line
break main # trailing comment

echo "# not a comment"\n
