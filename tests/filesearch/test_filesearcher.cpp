/*
 * Checks the searcher from input to result list. Inputs become items, each with a directory, masks
 * and a depth; Search walks the items in order and appends what it finds to their results, while
 * the overload taking a list fills that list and leaves the items alone. Results pile up until
 * Clear, so several tests search twice and compare the whole sequence. Order and duplicates are
 * part of what is checked, and neither the number of listing threads nor a failure to start them
 * may change the list.
 */
#include "filesearch/Brix.FileSearcher.h"

#include <gtest/gtest.h>

#include "filesearch/Brix.FileInfo.h"
#include "filesearch/Brix.WildcardMask.h"
#include "tests/filesearch/FsTestSupport.h"
#include "tests/support/FileSystemDouble.h"
#include "tests/support/ThreadStarterDouble.h"

namespace {

using Brix::TBrixFileSearcher;
using Brix::TStringArray;
using FsTest::TTempTree;
using TestSupport::TFakeFileSystem;
using TestSupport::TInstalledFileSystem;

TEST(TBrixFileSearcherTest, TextInputIsSplitIntoDirectoryAndMask) {
  FSTEST_REQUIRE_POSIX();
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  fake.CurrentDir = "/w";
  struct TCase {
    const char* Text;
    const char* Dir;
    const char* Mask;
  };
  const TCase cases[] = {
      {"*.txt", "/w", "*.txt"},
      {"src/*.c", "/w/src", "*.c"},
      {"../x/a?.log", "/x", "a?.log"},
      {"/a.txt", "/", "a.txt"},
      {"docs/", "/w/docs", ""},
      {"/w", "/", "w"},              // a directory named without a mask is a file name in its parent
      {" *.txt ", "/w", " *.txt "},  // trimmed by Search, not here
      {"a*/x.txt", "/w/a*", "x.txt"},
      {"a\\b.c", "/w", "a\\b.c"},  // "\" is a name character
      {"src//./*.c", "/w/src", "*.c"},
  };
  TBrixFileSearcher searcher;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::int32_t index = searcher.AddInput(c.Text, 7);
    // One searcher serves all the cases, so the returned index must be that of the item just added
    // at the end.
    ASSERT_EQ(index + 1, static_cast<std::int32_t>(searcher.Items().size()));
    const Brix::TFSItem& item = searcher.Items()[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.Dir, c.Dir);
    EXPECT_EQ(item.FileMasks, TStringArray{c.Mask});
    EXPECT_EQ(item.RecurseDepth, 7);
    EXPECT_EQ(item.Tag, -1);
    EXPECT_EQ(item.TagStr, "");
  }
}

TEST(TBrixFileSearcherTest, DefaultsAndClear) {
  TBrixFileSearcher searcher;
  EXPECT_TRUE(searcher.AcceptDirSymlinks());
  EXPECT_TRUE(searcher.AcceptFileSymlinks());
  EXPECT_EQ(searcher.MaxFiles(), 0u);
  EXPECT_EQ(searcher.FileInfoMode(), Brix::TFileInfoMode::fimNamesOnly);
  searcher.Search();  // no item at all
  EXPECT_EQ(searcher.FileCount(), 0);

  searcher.SetAcceptDirSymlinks(false);
  searcher.SetMaxFiles(3);
  searcher.SetFileInfoMode(Brix::TFileInfoMode::fimWithFileInfo);
  // With masks passed separately the directory is not split, and an empty mask is stored like the
  // others; blank masks are passed over only by Search.
  EXPECT_EQ(searcher.AddInput("/d", {"*", ""}, 2, 42, "tag"), 0);
  EXPECT_EQ(searcher.Items()[0].FileMasks, (TStringArray{"*", ""}));
  EXPECT_EQ(searcher.Items()[0].Tag, 42);
  // Clear drops the items and resets the file limit and the information mode, but not the link
  // switch. Code that reuses a searcher has to set the first two again.
  searcher.Clear();
  EXPECT_TRUE(searcher.Items().empty());
  EXPECT_EQ(searcher.MaxFiles(), 0u);
  EXPECT_EQ(searcher.FileInfoMode(), Brix::TFileInfoMode::fimNamesOnly);
  EXPECT_FALSE(searcher.AcceptDirSymlinks());  // kept
}

// Two .txt files at the top and three in sub; the limits and totals in the tests below are worked
// out from these numbers. The three bytes in a.txt are checked as its size.
class FileSearcherTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    tree.File("a.txt", "abc");
    tree.File("b.txt");
    tree.File("sub/c.txt");
    tree.File("sub/d.txt");
    tree.File("sub/e.txt");
  }
  TStringArray List(const TBrixFileSearcher& searcher) const {
    TStringArray names = {"stale"};  // GetFileList replaces what the list held
    searcher.GetFileList(names);
    return tree.Relative(names);
  }
  // The compact search of the same items.
  TStringArray CompactList(TBrixFileSearcher& searcher, Brix::TFoundFileList& list) const {
    // The list is the caller's and is appended to, not emptied, so a test can search into it
    // repeatedly or look at its storage afterwards.
    searcher.Search(list);
    TStringArray names;
    for (std::size_t i = 0; i < list.Size(); ++i) names.push_back(list.FullName(i));
    return tree.Relative(names);
  }
  TTempTree tree;
};

TEST_F(FileSearcherTreeTest, TwoMasksMatchingOneFileGiveItTwice) {
  TBrixFileSearcher searcher;
  // Masks are applied one after another and their matches are not merged: "*.txt" gives a.txt and
  // b.txt, "a.*" gives a.txt again, and the second item adds it once more, four entries in all.
  searcher.AddInput(tree.Root(), {"*.txt", "a.*"}, 0);
  searcher.AddInput(tree.Path("a.txt"), 0);
  searcher.Search();
  EXPECT_EQ(searcher.FileCount(), 4);
  EXPECT_EQ(List(searcher), (TStringArray{"a.txt", "b.txt", "a.txt", "a.txt"}));
  Brix::TFoundFileList list;
  EXPECT_EQ(CompactList(searcher, list), (TStringArray{"a.txt", "b.txt", "a.txt", "a.txt"}));
  EXPECT_EQ(list.DirectoryCount(), 1u);  // one directory, its names stored once
  // Comparing the addresses, not the text, shows that the repeated entries share one stored name;
  // equal copies would fail.
  EXPECT_EQ(list.NameOf(2).data(), list.NameOf(0).data());
  EXPECT_EQ(list.NameOf(3).data(), list.NameOf(0).data());
  EXPECT_EQ(searcher.FileCount(), 4);  // the items' results are not touched
}

TEST_F(FileSearcherTreeTest, SearchTwiceWithoutClearDoublesTheResults) {
  TBrixFileSearcher searcher;
  searcher.AddInput(tree.Path("*.txt"), 1);
  searcher.Search();
  const TStringArray once = {"a.txt", "b.txt", "sub/c.txt", "sub/d.txt", "sub/e.txt"};
  EXPECT_EQ(List(searcher), once);
  searcher.Search();
  TStringArray twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(List(searcher), twice);
  EXPECT_EQ(searcher.Items()[0].Results.size(), 10u);
}

TEST_F(FileSearcherTreeTest, MaxFilesBoundsAllItemsTogether) {
  TBrixFileSearcher searcher;
  searcher.SetMaxFiles(3);
  searcher.AddInput(tree.Root(), {"*.txt"}, 0);       // 2 files
  searcher.AddInput(tree.Path("sub"), {"*.txt"}, 0);  // 3 more, only 1 taken
  searcher.AddInput(tree.Path("sub"), {"c.txt"}, 0);  // none: the bound is reached
  searcher.Search();
  EXPECT_EQ(searcher.FileCount(), 3);
  EXPECT_EQ(List(searcher), (TStringArray{"a.txt", "b.txt", "sub/c.txt"}));
  // Three files from the first call and three from this one make 6. Were earlier results counted,
  // this search would add nothing.
  searcher.Search();  // the bound counts the files of one call
  EXPECT_EQ(searcher.FileCount(), 6);
  Brix::TFoundFileList list;
  // An entry already in the list does not use up the limit: 1 + 3 gives four entries, and the
  // later search with a limit of 1 adds a fifth.
  list.AppendPath("before", "/");
  const TStringArray bounded = {"<outside>before", "a.txt", "b.txt", "sub/c.txt"};
  EXPECT_EQ(CompactList(searcher, list), bounded);
  searcher.SetMaxFiles(1);
  EXPECT_EQ(CompactList(searcher, list), (TStringArray{"<outside>before", "a.txt", "b.txt", "sub/c.txt", "a.txt"}));
}

TEST_F(FileSearcherTreeTest, ItemsThatFindNothingSilently) {
  tree.Dir("docs");
  tree.File("docs/x.txt");
  tree.File("sub/docs");
  TBrixFileSearcher searcher;
  searcher.AddInput("   ", {"*"}, 5);                 // blank directory
  searcher.AddInput(tree.Path("missing"), {"*"}, 5);  // no such directory
  searcher.AddInput(tree.Path("a.txt"), {"*"}, 5);    // a file, not a directory
  searcher.AddInput(tree.Path("s*/c.txt"), 5);        // a wildcard in the directory part
  searcher.AddInput(tree.Root(), {"  ", ""}, 5);      // blank masks
  searcher.AddInput(tree.Root(), {}, 5);              // no mask
  searcher.AddInput(tree.Path("docs/"), 5);           // an empty mask
  searcher.Search();
  EXPECT_EQ(searcher.FileCount(), 0);

  // Blanks around a directory or a mask do not count; a directory named without a mask
  // is a file name in its parent, never the directory itself.
  searcher.AddInput("  " + tree.Path("sub") + " ", {" c.txt\t"}, 0);
  // Split into the tree's root and the mask "docs". At depth 1 this finds the file sub/docs, while
  // the directory docs at the top has the same name and is not reported. The seven silent items
  // above are searched again too and still add nothing.
  searcher.AddInput(tree.Path("docs"), 1);
  searcher.Search();
  EXPECT_EQ(List(searcher), (TStringArray{"sub/c.txt", "sub/docs"}));
}

TEST_F(FileSearcherTreeTest, StartDirectoryLinkIsSearchedLinksBelowFollowTheSwitch) {
  FSTEST_REQUIRE_POSIX();
  tree.File("far/inner/x.txt");
  tree.Link("start", "sub");
  tree.Link("sub/lnk", "../far");
  TBrixFileSearcher searcher;
  // The switch governs links met during the walk, not the start directory, so "start" is still
  // searched while sub/lnk is not entered.
  searcher.SetAcceptDirSymlinks(false);
  searcher.AddInput(tree.Path("start"), {"*.txt"}, 5);
  searcher.Search();
  EXPECT_EQ(List(searcher), (TStringArray{"start/c.txt", "start/d.txt", "start/e.txt"}));
  searcher.SetAcceptDirSymlinks(true);
  searcher.Search();
  // Three results from the first search plus four from this one. The new file is reported by the
  // path walked, through both links, and not by its place under far.
  EXPECT_EQ(searcher.FileCount(), 7);
  EXPECT_EQ(List(searcher).back(), "start/lnk/inner/x.txt");
}

TEST_F(FileSearcherTreeTest, FileInformation) {
  TBrixFileSearcher searcher;
  searcher.AddInput(tree.Root(), {"?.txt"}, 0);
  searcher.Search();
  const Brix::TFSResultItem& plain = searcher.Items()[0].Results[0];
  // Without information the times stay 0.0, not UnknownDateTime, so HasFileInfo has to be asked
  // before a time is used.
  EXPECT_FALSE(plain.HasFileInfo);
  EXPECT_EQ(plain.FileSize, 0);
  EXPECT_EQ(plain.LastWriteTime, 0.0);

  // With information; b.txt vanishes between the walk and the information reading.
  searcher.Clear();
  // Has to come after Clear, which puts the mode back to names only.
  searcher.SetFileInfoMode(Brix::TFileInfoMode::fimWithFileInfo);
  // The callback runs after a name is found and before its information is read, which is what lets
  // it remove b.txt in between.
  searcher.SetOnFileFound([&](std::uint64_t, std::uint64_t, std::uint64_t, const std::string& name) {
    if (name == tree.Path("b.txt")) tree.Remove("b.txt");
    return true;
  });
  searcher.AddInput(tree.Root(), {"?.txt"}, 0);
  searcher.Search();
  ASSERT_EQ(searcher.FileCount(), 2);
  const Brix::TFSResultItem& a = searcher.Items()[0].Results[0];
  EXPECT_TRUE(a.HasFileInfo);
  EXPECT_EQ(a.FileSize, 3);
  EXPECT_GT(a.LastWriteTime, 44459.0);
  EXPECT_GT(a.CreationTime, 44459.0);
  // A file that vanished keeps its place in the results. HasFileInfo therefore says that reading
  // was asked for, not that it succeeded; the unknown times show the failure.
  const Brix::TFSResultItem& gone = searcher.Items()[0].Results[1];
  EXPECT_TRUE(gone.HasFileInfo);
  EXPECT_EQ(gone.FileSize, 0);
  EXPECT_EQ(gone.LastWriteTime, Brix::UnknownDateTime);
  EXPECT_EQ(gone.LastAccessTime, Brix::UnknownDateTime);
  EXPECT_EQ(gone.CreationTime, Brix::UnknownDateTime);
}

// On listing threads the names are matched ahead of the appending; a malformed mask still
// raises at the same place.
TEST_F(FileSearcherTreeTest, MalformedMaskLeavesEarlierResults) {
  for (const unsigned workers : {1U, 4U}) {
    for (const int depth : {0, 2}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, depth " + std::to_string(depth));
      TBrixFileSearcher searcher;
      searcher.SetWalkWorkers(workers);
      searcher.AddInput(tree.Root(), {"a.txt"}, depth);
      // The masks take effect in order: b.txt is kept, "[!]" raises, and "*.txt" adds nothing.
      searcher.AddInput(tree.Root(), {"b.txt", "[!]", "*.txt"}, depth);
      searcher.AddInput(tree.Path("missing/["), depth);  // never walked: its directory does not exist
      try {
        searcher.Search();
        ADD_FAILURE() << "no error raised";
      } catch (const Brix::TMaskSetError& e) {
        EXPECT_STREQ(e.what(), "The char set in mask \"[!]\" is not valid!");
      }
      // What was found before the error stays in the items. The directory sub holds neither a.txt
      // nor b.txt, so both depths expect the same list.
      EXPECT_EQ(List(searcher), (TStringArray{"a.txt", "b.txt"}));
    }
  }
}

TEST_F(FileSearcherTreeTest, WorkersDoNotChangeTheList) {
  TBrixFileSearcher searcher;
  searcher.AddInput(tree.Path("*"), 3);
  searcher.Search();
  const TStringArray single = List(searcher);
  // Only the worker count changes between the two searches. The second appends to the first, so
  // the combined list must be the same sequence twice.
  searcher.SetWalkWorkers(4);
  searcher.Search();
  TStringArray both = single;
  both.insert(both.end(), single.begin(), single.end());
  EXPECT_EQ(List(searcher), both);
}

// Listing threads that cannot be started (a process limit): the walk goes on with those
// it has, down to the calling thread alone, and finds the same list in the same order.
TEST_F(FileSearcherTreeTest, ListingThreadsThatCannotStartDoNotChangeTheList) {
  // Twelve more directories, so that there is enough to list for the walk to ask for several
  // threads.
  for (int d = 0; d < 6; ++d) {
    tree.File("wide/d" + std::to_string(d) + "/f.txt");
    tree.File("wide/d" + std::to_string(d) + "/deeper/g.txt");
  }
  TBrixFileSearcher single;
  single.AddInput(tree.Path("*.txt"), 4);
  single.Search();
  const TStringArray expected = List(single);
  // The number of thread starts that succeed before the failures begin: none, one or three.
  for (const std::size_t failAt : {0, 1, 3}) {
    SCOPED_TRACE("thread starts fail from number " + std::to_string(failAt));
    // Created before the search and alive until after it; it is not handed to the searcher.
    TestSupport::TFailingThreadStarter starter(failAt);
    TBrixFileSearcher searcher;
    searcher.SetWalkWorkers(4);
    searcher.AddInput(tree.Path("*.txt"), 4);
    searcher.Search();
    EXPECT_EQ(List(searcher), expected);
    // Guards the comparison above: with failAt 3 there must be at least four attempts, otherwise
    // no start failed and equal lists would prove nothing.
    EXPECT_GT(starter.Attempts(), failAt) << "the walk never met the failing start";
  }
}

}  // namespace
