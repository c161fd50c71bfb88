# "Sieve" 8 lines 4 code 3 comments 1 blanks
require ["fileinto"]; # trailing
/* a block
   comment */

if header :contains "subject" "# not a comment" {
  fileinto "Spam";
}
