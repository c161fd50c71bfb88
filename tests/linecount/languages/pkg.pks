-- "PLSQL" 8 lines 4 code 3 comments 1 blanks
CREATE PACKAGE demo AS
/* a block
   comment */

  note CONSTANT VARCHAR2(20) := 'it''s -- not a comment'; -- trailing
  PROCEDURE run;
END demo;
