**FREE
// "RPGLE" 7 lines 4 code 2 comments 1 blanks
dcl-s msg varchar(50) inz('it''s // not a comment'); // trailing

// a comment
dsply msg;
*inlr = *on;
