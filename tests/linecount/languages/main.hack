// "Hack" 9 lines 4 code 4 comments 1 blanks
# hash comment
/* a block
   comment */
function main(): void {

  echo "# not a comment"; // trailing
}
$c = '# single';
