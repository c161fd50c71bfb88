-- "SQL" 8 lines 3 code 4 comments 1 blanks
/* outer /* nested */ still
   a comment */
CREATE TABLE t (name TEXT);

INSERT INTO t VALUES ('-- not a comment
it''s the string'); -- trailing
-- end
