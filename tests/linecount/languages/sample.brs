' "Brightscript" 6 lines 3 code 2 comments 1 blanks
' a comment line
sub Main() ' trailing comment

    print "' not a comment"
end sub
