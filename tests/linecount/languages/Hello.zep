// "Zephir" 8 lines 4 code 3 comments 1 blanks
namespace Demo;
/* a block
   comment */

class Hello { // trailing
    public function say() { echo "// not a comment"; }
}
