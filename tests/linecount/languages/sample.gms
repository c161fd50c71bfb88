* "GAMS" 6 lines 3 code 2 comments 1 blanks
* a comment line
Set i / a, b /;

Parameter p(i) / a 1, b 2 /;
Display '* not a comment';
