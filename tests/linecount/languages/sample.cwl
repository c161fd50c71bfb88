# "Common Workflow Language" 5 lines 2 code 2 comments 1 blanks
# a comment line
cwlVersion: v1.2 # trailing comment

label: "a # not a comment"
