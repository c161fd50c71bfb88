// The names of a file list, as git's own list readers split them.
#include <gtest/gtest.h>

#include <string>

#include "app/Nolvex.FileList.h"

namespace {

TEST(TFileListTest, SplitsLinesAndNulSeparatedNames) {
  using namespace std::string_literals;
  struct TRow {
    std::string Text;
    bool Nul;
    Brix::TStringArray Expected;
  };
  const TRow rows[] = {
      {"a.c\r\nb.c\n\nc.c", false, {"a.c", "b.c", "c.c"}},  // CR LF, an empty line, no final line end
      {"a\0b\nc\n"s, false, {"c"}},                           // a line holding a NUL is skipped
      {"\r\n\n", false, {}},
      {" a \n", false, {" a "}},  // spaces are part of a name
      {"a\nb\0c\0\0"s, true, {"a\nb", "c"}},
      {"a\r\0"s, true, {"a\r"}},  // no line ends in the NUL form
      {"", true, {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.Text));
    EXPECT_EQ(Nolvex::SplitFileList(row.Text, row.Nul), row.Expected);
  }
}

}  // namespace
