// "Haxe" 10 lines 6 code 3 comments 1 blanks
class Main {
  /* a block
     comment */
  static function main() {
    var s = '// a string
over two lines';

  }
}
