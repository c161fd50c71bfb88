% "Charity" 6 lines 3 code 2 comments 1 blanks
% Booleans and natural numbers.

data bool -> C = false | true: 1 -> C.
data nat -> C = zero: 1 -> C | succ: C -> C.
def not: bool -> bool = true => false | false => true.   % negation
