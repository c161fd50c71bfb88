# "Gnuplot" 6 lines 3 code 2 comments 1 blanks
set title "# not a comment"

# a comment
set xlabel 'it''s' # trailing
plot sin(x)
