use strict;
use warnings;

# Print the Prolog clause we were asked to explain.
my $clause = "ancestor(X, Y) :- parent(X, Y).";
print "clause: $clause\n";
my @parts = split /:-/, $clause;
print "head: $parts[0]\n";
