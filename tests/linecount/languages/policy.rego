# "Open Policy Agent" 7 lines 4 code 2 comments 1 blanks
package demo

# a comment
allow if input.user == "# not a comment"
note := `raw
# text`
