// "Solidity" 10 lines 6 code 3 comments 1 blanks
pragma solidity ^0.8.0;
/* a block
   comment */
contract Token {
    string s = "// not a comment";

    function f() public {} // trailing
}
string constant C = 'a // b';
