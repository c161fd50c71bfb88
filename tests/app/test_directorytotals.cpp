// The rows of --by-dir: which directory each file is summed into, and in which order.
#include "app/Nolvex.DirectoryTotals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TFileRow {
  const char* Name;
  std::size_t PathStart;  // the length of the mask's directory and separator
  std::uint32_t Dir;      // the list's directory index
};

std::string RowsOf(std::uint8_t depth, const std::vector<TFileRow>& files) {
  Nolvex::TDirectoryTotals totals(depth);
  const Nolvex::TFileStats stats{10, 2, 1, 1};
  const Nolvex::TFileLanguage language{0, {2, 1, 0, 1}};
  for (const TFileRow& file : files) totals.Add(file.Name, file.PathStart, file.Dir, stats, &language);
  std::string text;
  for (const Nolvex::TDirectoryRow& row : totals.Rows()) {
    text += row.Name + "|" + row.Path + "|" + std::to_string(row.Totals.Files) + "|" +
            std::to_string(row.Totals.TotalSize) + "|" + std::to_string(row.Counts.Code) + " ";
  }
  return text;
}

TEST(TDirectoryTotalsTest, FilesGoToTheirDirectoryAtTheDepth) {
  // The mask "*" in /w (prefix "/w/", 3 bytes).
  const std::vector<TFileRow> tree = {
      {"/w/a.c", 3, 0}, {"/w/src/b.c", 3, 1}, {"/w/src/x/y/c.c", 3, 2}, {"/w/doc/d.md", 3, 3}, {"/w/e.c", 3, 0},
  };
  const struct {
    std::uint8_t Depth;
    const char* Rows;
  } rows[] = {
      {0, "/w|.|5|50|5 "},
      {1, "/w|.|2|20|2 /w/src|src|2|20|2 /w/doc|doc|1|10|1 "},
      {2, "/w|.|2|20|2 /w/src|src|1|10|1 /w/src/x|src/x|1|10|1 /w/doc|doc|1|10|1 "},
      {255, "/w|.|2|20|2 /w/src|src|1|10|1 /w/src/x/y|src/x/y|1|10|1 /w/doc|doc|1|10|1 "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.Depth));
    EXPECT_EQ(RowsOf(row.Depth, tree), row.Rows);
  }
}

TEST(TDirectoryTotalsTest, EdgesOfNames) {
  const struct {
    std::uint8_t Depth;
    std::vector<TFileRow> Files;
    const char* Rows;
  } rows[] = {
      // Listed names: directories as listed, "." and empty components are no level.
      {1, {{"a.c", 0, 0}, {"./src/b.c", 0, 1}, {"src//c.c", 0, 2}}, ".|.|1|10|1 ./src|./src|1|10|1 src|src|1|10|1 "},
      // The root keeps its separator; a mask below the root.
      {0, {{"/a.c", 1, 0}}, "/|.|1|10|1 "},
      {1, {{"/a/b/c.c", 1, 0}}, "/a|a|1|10|1 "},
      // Two masks whose directories meet: one row per directory, its first path kept.
      {1, {{"/w/src/a.c", 3, 0}, {"/w/src/b.c", 7, 0}}, "/w/src|src|2|20|2 "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Rows);
    EXPECT_EQ(RowsOf(row.Depth, row.Files), row.Rows);
  }
}

}  // namespace
