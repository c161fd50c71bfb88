\ words.f - text helpers
: space? ( c -- f )  bl = ;
: count-spaces ( addr len -- n )
  0 -rot bounds ?do i c@ space? if 1+ then loop ;

s" a b c" count-spaces .
