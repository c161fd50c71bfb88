// "C++" 14 lines 8 code 4 comments 2 blanks
#include <string>

/* comment */
std::string raw = R"xy(a raw string
// not a comment
)" still inside
)xy";
std::string plain = "a \"quoted\" // string";

int f() { return 1; }  // code with a comment
// the end
/* done */
int g();
