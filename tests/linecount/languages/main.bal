// "Ballerina" 7 lines 4 code 2 comments 1 blanks
import ballerina/io;

public function main() {
    // a comment
    io:println("// not a comment"); string t = `a // b`;
}
