/*
 * Checks that files are matched by content: real files go to one finder in index order, and each
 * answer must be the index of an earlier file with the same bytes, or none.
 */
#include "app/Nolvex.DuplicateFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempTree.h"

namespace {

struct TUniqueCase {
  const char* Name;
  std::string Content;
  int DuplicateOf;  // the index of the earlier file, -1 for none
};

TEST(TDuplicateFinderTest, SameContentIsFoundAndSameSizeAloneIsNot) {
  const std::string big(200000, 'x');  // past one read buffer
  std::string bigLastByte = big;
  bigLastByte.back() = 'y';
  const TUniqueCase cases[] = {
      {"a.c", "int a;\n", -1},  {"b.c", "int b;\n", -1},  // the same size, other bytes
      {"c.c", "int a;\n", 0},   {"d.c", "", -1},
      {"e.c", "", 3},  // every empty file is one content
      {"f.c", "int b;\n", 1},   {"g.c", big, -1},
      {"h.c", bigLastByte, -1},  // differs in the last byte of the second buffer
      {"i.c", big, 6},          {"j.c", "int a;\r\n", -1},
  };
  const TestSupport::TTempTree tree;
  std::vector<std::string> names;
  for (const TUniqueCase& c : cases) names.push_back(tree.File(c.Name, c.Content));
  // The finder gets sizes from Check and names only through this callback, so names must be filled
  // first and outlive it.
  Nolvex::TDuplicateFinder finder([&](std::size_t index) { return names[index]; });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    // Order matters, as a match can only point back: i.c at index 8 gives 6 because g.c was
    // checked before it.
    const std::optional<std::size_t> found = finder.Check(i, static_cast<std::int64_t>(cases[i].Content.size()));
    EXPECT_EQ(found ? static_cast<int>(*found) : -1, cases[i].DuplicateOf);
  }
}

TEST(TDuplicateFinderTest, AFileGoneOrOfUnknownSizeIsNoDuplicate) {
  const TestSupport::TTempTree tree;
  const std::vector<std::string> names = {tree.File("a", "same"), tree.Path("gone"), tree.File("c", "same")};
  Nolvex::TDuplicateFinder finder([&](std::size_t index) { return names[index]; });
  EXPECT_EQ(finder.Check(0, 4), std::nullopt);
  EXPECT_EQ(finder.Check(1, 4), std::nullopt);
  // File 2 holds the same bytes as file 0, so only the size of -1 keeps it from matching; with
  // size 4 it then gives 0.
  EXPECT_EQ(finder.Check(2, -1), std::nullopt);
  EXPECT_EQ(finder.Check(2, 4), std::optional<std::size_t>(0));
}

}  // namespace
