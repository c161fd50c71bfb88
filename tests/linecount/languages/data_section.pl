# "Perl" 13 lines 5 code 7 comments 1 blanks
my $text = <<~"END";
    # the body is text, it's not a comment
    END
print $text;
=head1 NAME

data_section - POD and a data section
=cut
print "done\n";
__DATA__
sub not_code { 1 }
# data
