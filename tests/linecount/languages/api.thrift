// "Thrift" 9 lines 5 code 3 comments 1 blanks
# hash comment
/* a block */
namespace cpp demo

struct S {
  1: string s = "// not a comment", # trailing
}
const string C = '# x'
