# "wdl" 9 lines 6 code 2 comments 1 blanks
version 1.0
task hello { # trailing
  command <<<
    echo "# not a comment" # shell text
  >>>

  # a comment
}
