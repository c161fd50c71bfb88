# "Hurl" 5 lines 2 code 2 comments 1 blanks
# a comment line
GET https://example.org # trailing comment

jsonpath "$.name" == "# not a comment"
