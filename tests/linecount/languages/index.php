<?php
// "PHP" 11 lines 6 code 4 comments 1 blanks
# hash comment
/* a block
   comment */
#[Attribute]
class A {}

$s = "# not a comment";
echo $s; // trailing
echo '/* nor this */';
