# "Zimpl" 6 lines 3 code 2 comments 1 blanks
set I := { 1 .. 3 }; # trailing
var x[I] integer >= 0;

# a comment
maximize cost: sum <i> in I : x[i]; do print "# not a comment";
