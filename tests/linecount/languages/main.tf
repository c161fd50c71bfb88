# "HCL" 9 lines 4 code 4 comments 1 blanks
// slash comment
/* a block
   comment */
resource "aws_s3_bucket" "b" {
  bucket = "name # not a comment"

  acl = "private" # trailing
}
