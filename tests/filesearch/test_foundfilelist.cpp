/*
 * Checks a list that stores each found file as a directory index plus a name and joins the two on
 * request. A directory has to be added before names can be appended under its index, and entries
 * come back in the order they were appended. Several tests compare data pointers rather than text,
 * since that is what shows whether a file found twice shares one stored name.
 */
#include "filesearch/Brix.FoundFileList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Brix::TFoundFileList;

std::vector<std::string> FullNames(const TFoundFileList& list) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.Size(); ++i) names.push_back(list.FullName(i));
  return names;
}

TEST(TFoundFileListTest, NamesComeBackInOrderWithTheirDirectory) {
  TFoundFileList list;
  // The directory text carries its closing delimiter, because a full name is just directory and
  // name put together: "/w/src/" and "a.c" give "/w/src/a.c".
  const std::uint32_t src = list.AddDirectory("/w/src/");
  const std::uint32_t root = list.AddDirectory("/");
  list.Append(src, "a.c");
  list.Append(root, "etc");
  list.Append(src, "");  // an empty name is kept as such
  list.Append(src, "b.c");
  EXPECT_EQ(FullNames(list), (std::vector<std::string>{"/w/src/a.c", "/etc", "/w/src/", "/w/src/b.c"}));
  EXPECT_EQ(list.DirectoryOf(3), "/w/src/");
  EXPECT_EQ(list.NameOf(3), "b.c");
  EXPECT_EQ(list.DirIndexOf(1), root);
  EXPECT_EQ(list.DirectoryCount(), 2U);
  // Starts out longer than the result, so leftover characters would show if GetFullName did not
  // replace the whole text.
  std::string reused = "something longer than the name";
  list.GetFullName(1, reused);
  EXPECT_EQ(reused, "/etc");
}

TEST(TFoundFileListTest, AppendPathGivesBackTheNameExactly) {
  struct TCase {
    const char* Name;
    const char* Delimiters;
    const char* Dir;
    const char* Base;
  };
  // The cut falls right after the last character found in Delimiters, and that character stays
  // with the directory. So "a//b" splits into "a//" and "b", and joining them restores the name
  // exactly.
  const TCase cases[] = {
      {"a.c", "/", "", "a.c"},
      {"/a.c", "/", "/", "a.c"},
      {"a//b", "/", "a//", "b"},
      {"dir/", "/", "dir/", ""},
      {"", "/", "", ""},
      {"x\\y", "/", "", "x\\y"},  // "\" is a name character on POSIX
      {"C:x\\y/z", "\\/:", "C:x\\y/", "z"},
      {"C:x", "\\/:", "C:", "x"},
  };
  TFoundFileList list;
  for (const TCase& c : cases) list.AppendPath(c.Name, c.Delimiters);
  // Must stop the test on a mismatch, since the loop below uses one index for both the list and
  // the cases.
  ASSERT_EQ(list.Size(), std::size(cases));
  for (std::size_t i = 0; i < list.Size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(list.FullName(i), cases[i].Name);
    EXPECT_EQ(list.DirectoryOf(i), cases[i].Dir);
    EXPECT_EQ(list.NameOf(i), cases[i].Base);
  }
}

TEST(TFoundFileListTest, AFileFoundAgainSharesItsStoredName) {
  TFoundFileList list;
  const std::uint32_t a = list.AddDirectory("/a/");
  list.Append(a, "x.txt");
  list.Append(a, "y.txt");
  const std::uint32_t b = list.AddDirectory("/b/");
  list.Append(b, "x.txt");  // same name, another directory: a file of its own
  // A second mask over the same directories.
  EXPECT_EQ(list.AddDirectory("/a/"), a);
  // Still becomes an entry of its own, at index 3; only the stored characters are shared with
  // index 1.
  list.Append(a, "y.txt");
  list.Append(a, "z.txt");
  EXPECT_EQ(list.AddDirectory("/b/"), b);
  list.Append(b, "x.txt");
  EXPECT_EQ(FullNames(list),
            (std::vector<std::string>{"/a/x.txt", "/a/y.txt", "/b/x.txt", "/a/y.txt", "/a/z.txt", "/b/x.txt"}));
  EXPECT_EQ(list.NameOf(3).data(), list.NameOf(1).data());
  EXPECT_EQ(list.NameOf(5).data(), list.NameOf(2).data());
  // Sharing works per directory: both names read "x.txt", but they belong to "/b/" and "/a/".
  EXPECT_NE(list.NameOf(2).data(), list.NameOf(0).data());
  EXPECT_NE(list.NameOf(4).data(), list.NameOf(0).data());
  list.FinishAdding();
  EXPECT_EQ(list.FullName(4), "/a/z.txt");  // adding is over, the names stay
}

TEST(TFoundFileListTest, ManyFilesCrossEveryBlockBoundary) {
  // More entries than one entry block holds and more name bytes than one name block.
  constexpr std::size_t count = 150'000;
  TFoundFileList list;
  const std::uint32_t dirs[] = {list.AddDirectory("/p/"), list.AddDirectory("/q/")};
  std::string name;
  for (std::size_t i = 0; i < count; ++i) {
    // The added 0 to 6 letters vary the name lengths, so names do not fill the blocks evenly.
    name = "file-" + std::to_string(i) + std::string(i % 7, 'x');
    list.Append(dirs[i % 2], name);
  }
  // The same tree again through a second mask: looked up across the blocks.
  for (std::size_t i = 0; i < count; i += 1000) {
    list.AddDirectory(i % 2 == 0 ? "/p/" : "/q/");
    list.Append(dirs[i % 2], "file-" + std::to_string(i) + std::string(i % 7, 'x'));
  }
  ASSERT_EQ(list.Size(), count + count / 1000);
  for (const std::size_t i :
       {std::size_t{0}, std::size_t{65'535}, std::size_t{65'536}, std::size_t{99'999}, count - 1}) {
    SCOPED_TRACE(i);
    // The expected text is rebuilt from the index alone: 65,536 is even and leaves 2 when divided
    // by 7, giving "/p/file-65536xx".
    EXPECT_EQ(list.FullName(i),
              std::string(i % 2 == 0 ? "/p/" : "/q/") + "file-" + std::to_string(i) + std::string(i % 7, 'x'));
  }
  // Repeats follow the first 150,000 entries, one for each thousandth file: entry 150,003 must
  // share its name with entry 3,000.
  for (std::size_t k = 0; k < count / 1000; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(list.NameOf(count + k).data(), list.NameOf(k * 1000).data());
  }
}

TEST(TFoundFileListTest, RefusesWhatItCannotHold) {
  TFoundFileList list;
  // No directory has been added yet, so even index 0 is refused.
  EXPECT_THROW(list.Append(0, "a"), std::out_of_range);
  const std::uint32_t d = list.AddDirectory("/");
  EXPECT_THROW(list.Append(d, std::string(TFoundFileList::MaxNameLength + 1, 'n')), std::length_error);
  // The longest permitted name lands at index 0, which also shows that the refused one left no
  // entry behind.
  list.Append(d, std::string(TFoundFileList::MaxNameLength, 'n'));
  EXPECT_EQ(list.NameOf(0).size(), TFoundFileList::MaxNameLength);
  // Clearing drops the directories too, so indexes handed out earlier no longer stand for
  // anything.
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.DirectoryCount(), 0U);
}

}  // namespace
