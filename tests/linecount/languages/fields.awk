# "Awk" 6 lines 3 code 2 comments 1 blanks
BEGIN { FS = ":" }

# print the first field
{ print $1, "# not a comment" }
END { print NR } # trailing
