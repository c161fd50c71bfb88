-- "PLpgSQL" 9 lines 6 code 2 comments 1 blanks
CREATE FUNCTION inc(i integer) RETURNS integer AS $$
BEGIN
    /* a comment */
    RAISE NOTICE '-- not a comment, it''s text'; -- trailing

    RETURN i + 1;
END;
$$ LANGUAGE plpgsql;
