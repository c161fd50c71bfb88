-- "PigLatin" 7 lines 3 code 3 comments 1 blanks
lines = LOAD 'input -- not a comment' AS (line:chararray); -- trailing
/* a block
   comment */

words = FOREACH lines GENERATE FLATTEN(TOKENIZE(line)) AS word;
DUMP words;
