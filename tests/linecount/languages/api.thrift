// "Thrift" 8 lines 4 code 3 comments 1 blanks
# hash comment
/* a block */
namespace cpp demo

struct S {
  1: string s = "// not a comment", # trailing
}
