# "Pan" 6 lines 3 code 2 comments 1 blanks
object template profile; # trailing

# a comment
"/system/name" = "# not a comment";
"/system/motd" = '# nor this';
