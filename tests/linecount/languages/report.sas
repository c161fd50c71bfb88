* "SAS" 9 lines 5 code 3 comments 1 blanks;
/* a block
   comment */
data demo;

  set in; x = "* not a comment"; /* trailing */
run;
proc print; run;
data b; y = 'it''s * x'; run;
