-- "HiveQL" 5 lines 2 code 2 comments 1 blanks
-- a comment line
SELECT a FROM t -- trailing comment

WHERE b = '-- not a comment';
