# "Parrot Internal Representation" 9 lines 3 code 5 comments 1 blanks
=head1 NAME

hello - says hello
=cut
.sub main :main # trailing
    say "# not a comment"
.end
# the end
