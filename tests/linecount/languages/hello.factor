! "Factor" 6 lines 3 code 2 comments 1 blanks
USING: io ;

! a comment
"! not a comment" print ! trailing
IN: hello
