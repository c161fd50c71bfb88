// "Hack" 8 lines 3 code 4 comments 1 blanks
# hash comment
/* a block
   comment */
function main(): void {

  echo "# not a comment"; // trailing
}
