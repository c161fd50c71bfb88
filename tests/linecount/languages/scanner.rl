# "Ragel" 8 lines 4 code 3 comments 1 blanks
%%{
  machine scanner; # trailing
  # a comment

  main := ( 'a' | "#b" )* ;
}%%
# the end
