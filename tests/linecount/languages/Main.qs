// "Q#" 7 lines 4 code 2 comments 1 blanks
namespace Demo {

    // a comment
    operation Main() : Unit { Message("// not a comment"); }
    function F() : Int { return 1; } // trailing
}
