#include "filesearch/Brix.DirWalk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "filesearch/Brix.WildcardMask.h"
#include "util/Brix.Unicode.h"
#include "tests/filesearch/FsTestSupport.h"
#include "tests/support/FileSystemDouble.h"

namespace {

using Brix::TStringArray;
using TestSupport::TFakeFileSystem;
using TestSupport::TInstalledFileSystem;
using FsTest::TTempTree;

TEST(DirWalkTest, LongPathMarker) {
  struct TCase {
    const char* Path;
    const char* Added;
    const char* Removed;
  };
  const TCase cases[] = {
      {"C:\\x", "\\\\?\\C:\\x", "C:\\x"},
      {"\\\\server\\share\\dir", "\\\\server\\share\\dir", "\\\\server\\share\\dir"},
      {"\\\\?\\C:\\x", "\\\\?\\C:\\x", "C:\\x"},  // already marked: kept, then removed once
      {"a\\\\?\\b\\\\?\\c", "\\\\?\\a\\\\?\\b\\\\?\\c", "ab\\\\?\\c"},  // only the first goes
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(Brix::AddLongPathPrefix(c.Path), c.Added);
    EXPECT_EQ(Brix::RemoveLongPathPrefix(c.Path), c.Removed);
  }
}

class DirWalkTreeTest : public ::testing::Test {
protected:
  TStringArray Walk(std::string_view mask, std::int32_t depth, bool acceptDirLinks = false,
                    bool acceptFileLinks = false, std::string_view rel = "", unsigned workers = 1) const {
    TStringArray names;
    const Brix::TWalkOptions options{.RecurseDepth = depth,
                                     .AcceptDirSymlinks = acceptDirLinks,
                                     .AcceptFileSymlinks = acceptFileLinks,
                                     .WorkerCount = workers};
    Brix::FindFiles(mask, tree.Path(rel), names, options);
    // The compact form of the walk finds exactly the same names.
    Brix::TFoundFileList compact;
    Brix::FindFiles(mask, tree.Path(rel), compact, options);
    TStringArray compactNames;
    for (std::size_t i = 0; i < compact.Size(); ++i) compactNames.push_back(compact.FullName(i));
    EXPECT_EQ(compactNames, names);
    return tree.Relative(names);
  }

  TTempTree tree;
};

TEST_F(DirWalkTreeTest, DepthRules) {
  tree.File("f0.txt");
  tree.File("a/f1.txt");
  tree.File("a/b/f2.txt");
  tree.File("a/b/c/f3.txt");
  tree.File("a/b/c/d/f4.txt");
  struct TCase {
    std::int32_t Depth;
    TStringArray Expected;
  };
  const TCase cases[] = {
      {-1, {"f0.txt"}},  // a negative depth acts as 0
      {0, {"f0.txt"}},
      {1, {"f0.txt", "a/f1.txt"}},
      {2, {"f0.txt", "a/f1.txt", "a/b/f2.txt"}},  // a/b/c is three levels down
      {50, {"f0.txt", "a/f1.txt", "a/b/f2.txt", "a/b/c/f3.txt", "a/b/c/d/f4.txt"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Depth);
    EXPECT_EQ(Walk("*.txt", c.Depth), c.Expected);
  }
}

// The program's own order; Windows sorts by the OS's (its end-to-end tests check that).
TEST_F(DirWalkTreeTest, OrderIsByNameNotByListing) {
  FSTEST_REQUIRE_POSIX();
  for (const char* rel : {"Beta/x", "alpha/x", "a b/x", "a/x", "a/sub/x", "gamma/x", "zeta", "Zed", "yak", "ALPHA.txt",
                          "\xC3\x84" "c", "ab", "\xC3\xA4" "b", "Ab"})
    tree.File(rel);
  // Full paths in name order: "a" is a prefix of its own subdirectories, but "a b" sorts
  // between "a" and "a/sub" (" " comes before "/"); case does not count, by the Unicode
  // mapping too ("Äc" is "äc": after "äb", and after "z" by code point), the raw bytes
  // break ties.
  const TStringArray expected = {"Ab", "ab", "ALPHA.txt", "yak", "Zed", "zeta", "\xC3\xA4" "b", "\xC3\x84" "c",
                                 "a/x", "a b/x", "a/sub/x", "alpha/x", "Beta/x", "gamma/x"};
  EXPECT_EQ(Walk("*", 5), expected);
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  fake.ReverseListings = true;
  EXPECT_EQ(Walk("*", 5), expected);
}

TEST_F(DirWalkTreeTest, MaskTests) {
  tree.File("Readme.TXT");
  tree.File("notes.txt.bak");
  tree.File(".hidden.txt");
  tree.Dir("dir.txt");  // a directory whose name matches is never a file
  tree.Dir("empty");
  struct TCase {
    const char* Mask;
    TStringArray Expected;
  };
  const TCase cases[] = {
      {"*.txt", {".hidden.txt", "Readme.TXT"}},  // case-insensitive; hidden files too
      {"*", {".hidden.txt", "notes.txt.bak", "Readme.TXT"}},
      {"dir.txt", {}},
      {".", {}},
      {"..", {}},
      {"?", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    EXPECT_EQ(Walk(c.Mask, 0, true, true), c.Expected);
  }
}

TEST_F(DirWalkTreeTest, MalformedMaskRaisesWhereADirectoryExists) {
  tree.Dir("empty");
  TStringArray names = {"kept"};
  // An empty directory still lists "." and "..", which are tested like every entry.
  EXPECT_THROW(Brix::FindFiles("[", tree.Path("empty"), names), Brix::TMaskSetError);
  EXPECT_THROW(Brix::FindFiles("a[]", tree.Path("empty"), names, {.RecurseDepth = 5}), Brix::TMaskSetError);
  EXPECT_NO_THROW(Brix::FindFiles("[", tree.Path("missing"), names, {.RecurseDepth = 5}));
  EXPECT_EQ(names, TStringArray{"kept"});

  // The error comes at the first directory that can be listed, not before.
  tree.File("top/sub/x.txt");
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  fake.UnlistableDirs.insert(tree.Path("top"));
  EXPECT_NO_THROW(Brix::FindFiles("[", tree.Path("top"), names, {.RecurseDepth = 5}));
  EXPECT_THROW(Brix::ListFilesInDir("[", tree.Path("top/sub"), names, false), Brix::TMaskSetError);
}

TEST_F(DirWalkTreeTest, LinksFollowTheSwitches) {
  FSTEST_REQUIRE_POSIX();
  tree.File("real.txt");
  tree.File("dirreal/in.txt");
  tree.File("outside/far.txt");
  tree.Link("lnkfile", "real.txt");
  tree.Link("lnkdir", "outside");
  tree.Link("broken", "missing");
  const bool hasFifo = tree.Fifo("fifo");
  if (hasFifo) tree.Link("lnkfifo", "fifo");
  struct TCase {
    bool AcceptDirLinks, AcceptFileLinks;
    TStringArray Expected;
  };
  const TCase cases[] = {
      {false, false, {"real.txt", "dirreal/in.txt", "outside/far.txt"}},
      {true, false, {"real.txt", "dirreal/in.txt", "lnkdir/far.txt", "outside/far.txt"}},
      // A broken link counts as a file; a link to a FIFO never does.
      {false, true, {"broken", "lnkfile", "real.txt", "dirreal/in.txt", "outside/far.txt"}},
      {true, true, {"broken", "lnkfile", "real.txt", "dirreal/in.txt", "lnkdir/far.txt", "outside/far.txt"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dir links " << c.AcceptDirLinks << ", file links " << c.AcceptFileLinks);
    EXPECT_EQ(Walk("*", 3, c.AcceptDirLinks, c.AcceptFileLinks), c.Expected);
    EXPECT_EQ(Walk("*", 3, c.AcceptDirLinks, c.AcceptFileLinks, "", 4), c.Expected);
  }
}

// A directory replaced by a link between its parent's listing and its own opening is
// skipped, whatever the switches say; a link the listing showed follows them.
TEST_F(DirWalkTreeTest, DirectorySwappedForALinkAfterListingIsNotEntered) {
  FSTEST_REQUIRE_POSIX();
  tree.File("walk/r.txt");
  tree.File("walk/top/in.txt");
  tree.File("walk/top/deep/d.txt");
  tree.File("walk/keep/k.txt");
  tree.File("outside/secret.txt");
  tree.File("outside/deep/secret2.txt");
  struct TCase {
    const char* Swapped;  // the directory whose listing is followed by the swap
    const char* Victim;   // replaced by a link to "outside"
    TStringArray Expected;
  };
  const TCase cases[] = {
      {"walk", "walk/top", {"walk/r.txt", "walk/keep/k.txt"}},
      {"walk/top", "walk/top/deep", {"walk/r.txt", "walk/keep/k.txt", "walk/top/in.txt"}},
  };
  for (const bool links : {false, true}) {
    for (const unsigned workers : {1u, 4u}) {
      for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Victim << ", links " << links << ", workers " << workers);
        TFakeFileSystem fake;
        bool swapped = false;
        fake.AfterListing = [&](const std::string& dir) {
          if (swapped || dir != tree.Path(c.Swapped)) return;
          swapped = true;
          std::filesystem::rename(tree.Path(c.Victim), tree.Path(std::string(c.Victim) + ".moved"));
          std::filesystem::create_directory_symlink(tree.Path("outside"), tree.Path(c.Victim));
        };
        TStringArray names;
        {
          TInstalledFileSystem swap(fake);
          Brix::FindFiles("*.txt", tree.Path("walk"), names,
                          {.RecurseDepth = 5,
                           .AcceptDirSymlinks = links,
                           .AcceptFileSymlinks = links,
                           .WorkerCount = workers});
        }
        EXPECT_TRUE(swapped);
        EXPECT_EQ(tree.Relative(names), c.Expected);
        tree.Remove(c.Victim);
        std::filesystem::rename(tree.Path(std::string(c.Victim) + ".moved"), tree.Path(c.Victim));
      }
    }
  }
}

TEST_F(DirWalkTreeTest, StartDirectoryThatIsALinkIsSearched) {
  FSTEST_REQUIRE_POSIX();
  tree.File("target/x.txt");
  tree.File("target/sub/y.txt");
  tree.Link("start", "target");
  TStringArray names;
  Brix::FindFiles("*.txt", tree.Path("start"), names, {.RecurseDepth = 1});
  EXPECT_EQ(tree.Relative(names), (TStringArray{"start/x.txt", "start/sub/y.txt"}));
}

TEST_F(DirWalkTreeTest, SpecialFilesAndDotEntriesAreNeverCollected) {
  tree.File("sub/a.txt");
  if (!tree.Fifo("pipe") || !tree.Fifo("sub/pipe2")) GTEST_SKIP() << "no FIFOs here";
  TStringArray dirs;
  auto onDir = [&](std::uint64_t, const std::string& name) {
    dirs.push_back(name);
    return true;
  };
  TStringArray names;
  Brix::FindFiles("*", tree.Root(), names,
                  {.RecurseDepth = 3, .AcceptDirSymlinks = true, .AcceptFileSymlinks = true, .OnDirFound = onDir});
  EXPECT_EQ(tree.Relative(names), TStringArray{"sub/a.txt"});
  EXPECT_EQ(tree.Relative(dirs), TStringArray{"sub"});
}

TEST_F(DirWalkTreeTest, TrailingSeparatorAndRootGiveNoDoubledDelimiter) {
  tree.File("d/x");
  TStringArray names;
  Brix::FindFiles("*", tree.Path("d") + Platform::PathSeparator(), names);
  EXPECT_EQ(names, TStringArray{tree.Path("d/x")});

  // The root "/", listed through a made-up listing.
  FSTEST_REQUIRE_POSIX();
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  using T = Platform::TFileType;
  fake.Listings["/"] = {{".", T::ftDirectory}, {"..", T::ftDirectory}, {"etc", T::ftDirectory}, {"f", T::ftRegular}};
  fake.Listings["/etc"] = {{".", T::ftDirectory}, {"..", T::ftDirectory}, {"g", T::ftRegular}};
  names.clear();
  Brix::FindFiles("*", "/", names, {.RecurseDepth = 1});
  EXPECT_EQ(names, (TStringArray{"/f", "/etc/g"}));
}

TEST_F(DirWalkTreeTest, UnlistableDirectoriesContributeNothing) {
  tree.File("a/x.txt");
  tree.File("b/x.txt");
  tree.File("b/deep/x.txt");
  tree.File("c/x.txt");
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  fake.UnlistableDirs.insert(tree.Path("b"));  // no access, or vanished
  EXPECT_EQ(Walk("*", 5), (TStringArray{"a/x.txt", "c/x.txt"}));
  fake.UnlistableDirs = {tree.Root()};
  EXPECT_EQ(Walk("*", 5), TStringArray{});
}

TEST_F(DirWalkTreeTest, EveryDirectoryIsListedOnce) {
  tree.File("a/b/x");
  tree.File("c/y");
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  TStringArray names;  // one walk (the Walk helper walks twice)
  Brix::FindFiles("*", tree.Root(), names, {.RecurseDepth = 50});
  EXPECT_EQ(names.size(), 2u);
  TStringArray listed = fake.ListedDirs;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(tree.Relative(TStringArray(listed.begin() + 1, listed.end())), (TStringArray{"a", "a/b", "c"}));
  EXPECT_EQ(listed.front(), tree.Root());
}

TEST_F(DirWalkTreeTest, CallbacksReportAndStop) {
  tree.File("a/1");
  tree.File("a/2");
  tree.File("b/3");
  struct TDirCall {
    std::uint64_t Count;
    std::string Name;
    bool operator==(const TDirCall&) const = default;
  };
  std::vector<TDirCall> dirCalls;
  std::vector<std::uint64_t> fileCalls;  // dirCount, fileCount, dirNumber per call
  TStringArray names;
  Brix::FindFiles("*", tree.Root(), names,
                  {.RecurseDepth = 1,
                   .OnDirFound =
                       [&](std::uint64_t count, const std::string& name) {
                         dirCalls.push_back({count, tree.Relative({name}).front()});
                         return true;
                       },
                   .OnFileFound = [&](std::uint64_t dirCount, std::uint64_t fileCount, std::uint64_t dirNumber,
                                      const std::string&) {
                     fileCalls.insert(fileCalls.end(), {dirCount, fileCount, dirNumber});
                     return fileCount < 2;  // stop after the second file
                   }});
  EXPECT_EQ(dirCalls, (std::vector<TDirCall>{{2, "a"}, {3, "b"}}));
  EXPECT_EQ(fileCalls, (std::vector<std::uint64_t>{3, 1, 2, 3, 2, 2}));
  EXPECT_EQ(tree.Relative(names), (TStringArray{"a/1", "a/2"}));

  // A directory callback that stops ends the walk before any file is listed.
  names.clear();
  Brix::FindFiles("*", tree.Root(), names,
                  {.RecurseDepth = 1, .OnDirFound = [](std::uint64_t, const std::string&) { return false; }});
  EXPECT_TRUE(names.empty());

  // An entry callback that stops ends that listing; the entries taken are those up to
  // the count it stopped at (".", "..", "a", "b", "top.txt" in name order), files all.
  tree.File("top.txt");
  struct TStopCase {
    std::uint64_t StopAt;
    TStringArray Expected;
  };
  const TStopCase stops[] = {{1, {"top.txt"}},
                             {2, {"top.txt"}},
                             {3, {"top.txt", "a/1", "a/2"}},
                             {99, {"top.txt", "a/1", "a/2", "b/3"}}};
  for (const TStopCase& c : stops) {
    SCOPED_TRACE(c.StopAt);
    names.clear();
    std::uint64_t last = 0;
    Brix::FindFiles("*", tree.Root(), names, {.RecurseDepth = 1, .OnDirEntry = [&](std::uint64_t count) {
                                                last = count;
                                                return count != c.StopAt;
                                              }});
    EXPECT_EQ(last, std::min<std::uint64_t>(c.StopAt, 5));
    EXPECT_EQ(tree.Relative(names), c.Expected);
  }
}

TEST_F(DirWalkTreeTest, ConcurrentWalkGivesTheSameList) {
  FSTEST_REQUIRE_POSIX();  // a link and the program's own order
  std::mt19937 random(20210920);
  const char* parts[] = {"a", "B", "c", "Äb", "ab", "A b", "z.txt", "Q", "file", "x"};
  TStringArray dirs = {""};
  for (int i = 0; i < 120; ++i) {
    const std::string parent = dirs[random() % dirs.size()];
    const std::string dir = (parent.empty() ? "" : parent + "/") + parts[random() % 10] + std::to_string(i % 7);
    tree.Dir(dir);
    dirs.push_back(dir);
    for (unsigned f = random() % 6; f > 0; --f) tree.File(dir + "/f-" + parts[random() % 10] + std::to_string(f));
  }
  tree.Link(dirs[5] + "/up", "..");  // a cycle, followed until the depth is used up
  for (const bool links : {false, true}) {
    SCOPED_TRACE(links ? "links accepted" : "links skipped");
    const TStringArray single = Walk("*", 8, links, links);
    ASSERT_GT(single.size(), 120u);
    for (std::size_t i = 1; i < single.size(); ++i) {  // one directory's files in the program's order
      const std::size_t slash = single[i].rfind('/');
      if (single[i - 1].rfind('/') == slash && single[i - 1].compare(0, slash, single[i], 0, slash) == 0) {
        EXPECT_LT(Brix::CompareNamesForOrder(single[i - 1], single[i]), 0) << single[i - 1] << " / " << single[i];
      }
    }
    for (const unsigned workers : {2u, 7u, 64u}) EXPECT_EQ(Walk("*", 8, links, links, "", workers), single);
  }
}

// The OS's file system with room for only Budget directory handles at once, shared by all
// threads, as a small descriptor table has: an open past it fails for want of handles.
class TBudgetFileSystem final : public Platform::TFileSystem {
public:
  explicit TBudgetFileSystem(int budget) : budget_(budget) {}

  Platform::TFileStatus GetStatus(const std::string& path, bool followLink) override {
    return native_.GetStatus(path, followLink);
  }
  bool ListDirectory(const std::string& dir, std::vector<Platform::TDirEntry>& entries) override {
    return native_.ListDirectory(dir, entries);
  }
  std::unique_ptr<Platform::TDirHandle> OpenDirectory(const std::string& path,
                                                      Platform::TOpenFailure* failure) override {
    if (!Reserve(failure)) return nullptr;
    return Wrap(native_.OpenDirectory(path, failure));
  }
  std::unique_ptr<Platform::TDirHandle> OpenSubdirectory(const Platform::TDirHandle& parent, const std::string& name,
                                                         bool followLink, Platform::TOpenFailure* failure) override {
    if (!Reserve(failure)) return nullptr;
    return Wrap(native_.OpenSubdirectory(*static_cast<const THandle&>(parent).Native, name, followLink, failure));
  }
  bool ListOpenDirectory(const Platform::TDirHandle& dir, std::vector<Platform::TDirEntry>& entries,
                         Platform::TOpenFailure* failure) override {
    return native_.ListOpenDirectory(*static_cast<const THandle&>(dir).Native, entries, failure);
  }
  std::optional<Platform::TFileIdentity> IdentityOf(const Platform::TDirHandle& dir) override {
    return native_.IdentityOf(*static_cast<const THandle&>(dir).Native);
  }
  std::unique_ptr<Platform::TReadFile> OpenRead(const std::string& path, std::string& reason) override {
    return native_.OpenRead(path, reason);
  }
  std::int64_t QuerySizeWithoutReading(const std::string& path) override {
    return native_.QuerySizeWithoutReading(path);
  }
  std::string CurrentDirectory() override { return native_.CurrentDirectory(); }

private:
  struct THandle final : Platform::TDirHandle {
    THandle(std::unique_ptr<Platform::TDirHandle> native, std::atomic<int>& live)
        : Native(std::move(native)), Live(live) {}
    ~THandle() override { Live.fetch_sub(1); }
    std::unique_ptr<Platform::TDirHandle> Native;
    std::atomic<int>& Live;
  };

  bool Reserve(Platform::TOpenFailure* failure) {
    if (live_.fetch_add(1) < budget_) return true;
    live_.fetch_sub(1);
    *failure = {.Code = 1, .Reason = "no handle left", .OutOfHandles = true};
    return false;
  }
  std::unique_ptr<Platform::TDirHandle> Wrap(std::unique_ptr<Platform::TDirHandle> native) {
    if (!native) {
      live_.fetch_sub(1);
      return nullptr;
    }
    return std::make_unique<THandle>(std::move(native), live_);
  }

  Platform::TFileSystem& native_ = Platform::NativeFileSystem();
  const int budget_;
  std::atomic<int> live_{0};
};

// A walk needs the start directory, a parent and the directory it opens: with room for
// three handles it lists the whole tree whatever it kept and however many threads share
// the room (a thread short of one gives its handles back, then lists alone at the end);
// with room for two a directory two levels down cannot be had, and the walk says so.
TEST_F(DirWalkTreeTest, FewHandlesGiveTheWholeListOrAnError) {
  const std::function<void(const std::string&, int)> fill = [&](const std::string& dir, int depth) {
    tree.File(dir + "f");
    if (depth < 4) {
      for (const char* sub : {"a/", "b/", "c/"}) fill(dir + sub, depth + 1);
    }
  };
  fill("", 0);
  const TStringArray all = Walk("*", 10);
  ASSERT_EQ(all.size(), 121u);
  for (const int budget : {3, 4, 9}) {
    for (const unsigned workers : {1u, 4u}) {
      SCOPED_TRACE(std::to_string(budget) + " handles, " + std::to_string(workers) + " threads");
      TBudgetFileSystem fewHandles(budget);
      TInstalledFileSystem swap(fewHandles);
      EXPECT_EQ(Walk("*", 10, false, false, "", workers), all);
    }
  }
  for (const unsigned workers : {1u, 4u}) {
    TBudgetFileSystem fewHandles(2);
    TInstalledFileSystem swap(fewHandles);
    TStringArray names;
    EXPECT_THROW(Brix::FindFiles("*", tree.Root(), names, {.RecurseDepth = 10, .WorkerCount = workers}),
                 Brix::TDirListError);
  }
}

}  // namespace
