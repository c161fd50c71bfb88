# "NASL" 7 lines 4 code 2 comments 1 blanks
if (description) { # trailing
  script_name(english:"FTP # banner");

  exit(0);
}
# a comment
