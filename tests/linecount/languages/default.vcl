# "VCL" 9 lines 4 code 4 comments 1 blanks
vcl 4.1;
// a comment
/* a block
   comment */

sub vcl_recv { # trailing
  set req.http.X-Note = "# not a comment";
}
