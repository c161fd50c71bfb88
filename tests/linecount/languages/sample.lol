BTW "LOLCODE" 9 lines 3 code 4 comments 2 blanks
BTW a comment line
HAI 1.2 BTW trailing comment

VISIBLE "BTW not a comment"
KTHXBYE
OBTW a block comment

   its end TLDR
