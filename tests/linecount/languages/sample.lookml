# "LookML" 6 lines 3 code 2 comments 1 blanks
# a comment line
view: users { # trailing comment

  sql_table_name: "a # not a comment" ;;
}
