// Naming languages for --include-lang / --exclude-lang, and the list they leave.
#include "app/Nolvex.LanguageFilter.h"

#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "tests/support/TempTree.h"

namespace {

using Nolvex::LookUpLanguage;

TEST(TLanguageFilterTest, NamesAndAliasesInAnyCase) {
  const struct {
    const char* Given;
    const char* Found;  // "" for none
  } rows[] = {
      {"C", "C"},       {"c", "C"},         {"c++", "C++"},   {"CPP", "C++"},     {"sh", "Shell"},
      {"BASH", "Shell"}, {"shell", "Shell"}, {"other", "Other"}, {"pythn", ""},   {"", ""},
      {" c", ""},  // no trimming: the name as given
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Given);
    const auto id = LookUpLanguage(row.Given);
    EXPECT_EQ(id ? std::string(Nolvex::LanguageName(*id)) : std::string(), row.Found);
  }
}

// The note names the languages at the least edit distance from any of their names, each by
// its own name, at most five.
TEST(TLanguageFilterTest, UnknownNamesGetTheClosest) {
  const std::pair<const char*, const char*> rows[] = {
      {"pythn", "did you mean Python?"},
      {"Shelll", "did you mean Shell?"},
      {"bsh", "did you mean Shell or Tcsh?"},  // Shell by its aliases "sh" and "bash", Tcsh by "csh"
      {"javascripr", "did you mean JavaScript?"},
  };
  for (const auto& [given, note] : rows) {
    SCOPED_TRACE(given);
    std::string got;
    EXPECT_FALSE(Nolvex::CheckLanguageValue(given, got));
    EXPECT_EQ(got, note);
  }
  std::string note;
  EXPECT_TRUE(Nolvex::CheckLanguageValue("Python", note));
  EXPECT_EQ(note, "");
  // Many languages are one letter from "x": a handful of them, in name order.
  const std::string many = Nolvex::ClosestLanguagesNote("x");
  EXPECT_TRUE(many.starts_with("did you mean ")) << many;
  EXPECT_EQ(std::count(many.begin(), many.end(), ','), 3) << many;
  EXPECT_NE(many.find(" or "), std::string::npos) << many;
}

TEST(TLanguageFilterTest, IncludeAndExcludeTogether) {
  const Nolvex::TLanguageChoice none({}, {});
  EXPECT_TRUE(none.Empty());
  const Nolvex::TLanguageChoice choice({"c", "SH"}, {"shell"});
  ASSERT_FALSE(choice.Empty());
  EXPECT_TRUE(choice.Keeps(*LookUpLanguage("C")));
  EXPECT_FALSE(choice.Keeps(*LookUpLanguage("Shell")));  // excluded wins
  EXPECT_FALSE(choice.Keeps(*LookUpLanguage("Python")));
  EXPECT_FALSE(choice.Keeps(Nolvex::OtherLanguage));
  const Nolvex::TLanguageChoice exclude({}, {"other"});
  EXPECT_TRUE(exclude.Keeps(*LookUpLanguage("Python")));
  EXPECT_FALSE(exclude.Keeps(Nolvex::OtherLanguage));
}

// The kept files keep their order, their directories (and identities) and their path
// ranges, which move with them; a file whose name gives no language is judged by its first
// line, one that cannot be read is kept.
TEST(TLanguageFilterTest, FilterKeepsOrderDirectoriesAndRanges) {
  TestSupport::TTempTree tree;
  tree.File("run", "#!/bin/sh\necho\n");
  tree.File("notes", "plain\n");
  const std::string root = tree.Path("run").substr(0, tree.Path("run").size() - 3);
  Brix::TFoundFileList list;
  const std::uint32_t top = list.AddDirectory(root);
  for (const char* name : {"a.c", "b.py", "run", "notes", "gone"}) list.Append(top, name);  // gone: no such file
  list.Append(list.AddDirectory("/nowhere/", Platform::TFileIdentity{7, 9}), "z.py");
  list.AppendPath("x/c.c", "/");
  list.AppendPath("y.py", "/");
  Nolvex::TPathRanges ranges = {{0, root}, {6, ""}, {8, "never"}};
  const Nolvex::TLanguageChoice choice({"python", "sh"}, {});
  choice.Filter(list, ranges, nullptr, 2);
  ASSERT_EQ(list.Size(), 5U);
  const char* kept[] = {"b.py", "run", "gone"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list.FullName(i), root + kept[i]);
  EXPECT_EQ(list.FullName(3), "/nowhere/z.py");
  EXPECT_EQ(list.FullName(4), "y.py");
  EXPECT_EQ(list.ListedIdentity(list.DirIndexOf(0)), nullptr);
  ASSERT_NE(list.ListedIdentity(list.DirIndexOf(3)), nullptr);
  EXPECT_EQ(list.ListedIdentity(list.DirIndexOf(3))->Index, 9U);
  ASSERT_EQ(ranges.size(), 3U);
  EXPECT_EQ(ranges[0].From, 0U);
  EXPECT_EQ(ranges[0].Prefix, root);
  EXPECT_EQ(ranges[1].From, 4U);
  EXPECT_EQ(ranges[2].From, 5U);
  EXPECT_EQ(ranges[2].Prefix, "never");
}

}  // namespace
