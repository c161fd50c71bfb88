-- "SQLPL" 8 lines 5 code 2 comments 1 blanks
CREATE PROCEDURE hello (OUT msg VARCHAR(40))
LANGUAGE SQL
BEGIN
  /* a comment */

  SET msg = '-- not a comment, it''s text'; -- trailing
END
