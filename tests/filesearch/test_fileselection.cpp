// Which entries a walk keeps: exclude masks by name and by path, excluded directories
// never listed, hidden entries, git's ignore files found from the work tree's root.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "filesearch/Brix.DirWalk.h"
#include "filesearch/Brix.FileSelection.h"
#include "tests/filesearch/FsTestSupport.h"
#include "tests/support/FileSystemDouble.h"

namespace {

using Brix::TFileSelection;
using Brix::TFileSelectionRules;
using Brix::TStringArray;
using FsTest::TTempTree;
using TestSupport::TFakeFileSystem;
using TestSupport::TInstalledFileSystem;

TEST(TPathMaskTest, NameAndPathMasks) {
  struct TRow {
    const char* Mask;
    const char* Path;  // below the start directory; the name is its last component
    bool Expected;
  };
  const TRow rows[] = {
      {"*.o", "a.o", true},
      {"*.o", "x/y/A.O", true},  // a name mask at any depth, case-insensitive
      {"build/*.o", "build/a.o", true},
      {"build/*.o", "x/build/a.o", false},  // a path mask is anchored at the start directory
      {"build/*.o", "build/x/a.o", false},  // "*" stays within one component
      {"**/gen/*", "gen/a", true},
      {"**/gen/*", "x/y/gen/a", true},
      {"src/**/*.c", "src/a.c", true},
      {"src/**/*.c", "src/x/y/a.c", true},
      {"src/**", "src/x/y", true},
      {"src/**", "src/x", true},
      {"src/**", "src", false},  // a last "**" is what is inside, as in git's rules
      {"**/src/**", "a/src", false},
      {"src/**/x", "src/x", true},  // "**" between two components may stand for none
      {"./build/a.o", "build/a.o", true},
      {"/build/a.o", "build/a.o", true},
      {"build/", "x/build", true},  // a trailing separator leaves a name mask
      {"b?ild/a.o", "build/a.o", true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.Mask) + " vs " + row.Path);
    const std::string path = row.Path;
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    EXPECT_EQ(Brix::TPathMask(row.Mask).Matches(name, path), row.Expected);
  }
  EXPECT_THROW(Brix::TPathMask("x/[]"), Brix::TMaskSetError);
}

class TFileSelectionTest : public ::testing::Test {
protected:
  TStringArray Walk(const TFileSelectionRules& rules, std::string_view start = "", std::string_view mask = "*",
                    unsigned workers = 1) {
    const TFileSelection selection(rules);
    TStringArray names;
    Brix::FindFiles(mask, start.empty() ? tree.Root() : tree.Path(start), names,
                    {.RecurseDepth = 10, .WorkerCount = workers, .Filter = &selection});
    warnings = selection.Warnings();
    TStringArray relative = tree.Relative(names);
    std::sort(relative.begin(), relative.end());
    return relative;
  }

  TTempTree tree;
  TStringArray warnings;
};

TEST_F(TFileSelectionTest, ExcludeMasksAndHiddenEntries) {
  for (const char* file : {"a.c", "a.o", "build/b.c", "build/x/c.c", "src/build/d.c", ".e.c", ".hid/f.c", "src/g.o"})
    tree.File(file, "x\n");
  struct TRow {
    TFileSelectionRules Rules;
    TStringArray Expected;
  };
  const TRow rows[] = {
      {{{"*.o"}, {}, false, false}, {".e.c", ".hid/f.c", "a.c", "build/b.c", "build/x/c.c", "src/build/d.c"}},
      {{{"src/*.o", "build/*"}, {}, false, false}, {".e.c", ".hid/f.c", "a.c", "a.o", "build/x/c.c", "src/build/d.c"}},
      {{{}, {"build"}, false, false}, {".e.c", ".hid/f.c", "a.c", "a.o", "src/g.o"}},
      {{{}, {"build/"}, false, false}, {".e.c", ".hid/f.c", "a.c", "a.o", "src/g.o"}},
      {{{}, {"src/build"}, false, false}, {".e.c", ".hid/f.c", "a.c", "a.o", "build/b.c", "build/x/c.c", "src/g.o"}},
      {{{}, {"**/x"}, false, false}, {".e.c", ".hid/f.c", "a.c", "a.o", "build/b.c", "src/build/d.c", "src/g.o"}},
      // build is entered, what is below it is not.
      {{{}, {"build/**"}, false, false}, {".e.c", ".hid/f.c", "a.c", "a.o", "build/b.c", "src/build/d.c", "src/g.o"}},
      {{{"build/**"}, {}, false, false}, {".e.c", ".hid/f.c", "a.c", "a.o", "src/build/d.c", "src/g.o"}},
      {{{}, {}, true, false}, {"a.c", "a.o", "build/b.c", "build/x/c.c", "src/build/d.c", "src/g.o"}},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(Walk(rows[i].Rules), rows[i].Expected);
    EXPECT_EQ(Walk(rows[i].Rules, "", "*", 4), rows[i].Expected);  // the same on listing threads
  }
  // The start directory is searched whatever the rules say of its own name.
  EXPECT_EQ(Walk({{}, {"build"}, true, false}, ".hid"), TStringArray{".hid/f.c"});
}

TEST_F(TFileSelectionTest, AnExcludedDirectoryIsNeverListed) {
  tree.File("keep/a.c", "x\n");
  tree.File("skip/deep/b.c", "x\n");
  TFakeFileSystem fake;
  const TInstalledFileSystem swap(fake);
  EXPECT_EQ(Walk({{}, {"skip"}, false, false}), TStringArray{"keep/a.c"});
  for (const std::string& dir : fake.ListedDirs) EXPECT_EQ(dir.find("skip"), std::string::npos) << dir;
}

TEST_F(TFileSelectionTest, HiddenAttributeCountsAsHidden) {
  tree.Dir("d");
  TFakeFileSystem fake;
  fake.Listings[tree.Path("d")] = {{"shown.c", Platform::TFileType::ftRegular, false},
                                   {"marked.c", Platform::TFileType::ftRegular, true}};
  const TInstalledFileSystem swap(fake);
  EXPECT_EQ(Walk({{}, {}, true, false}, "d", "*", 1), TStringArray{"d/shown.c"});
}

TEST_F(TFileSelectionTest, GitIgnoreFilesFromTheWorkTreeRootDown) {
  tree.Repository("repo");
  tree.File("repo/.git/info/exclude", "*.tmp\n");
  tree.File("repo/.gitignore", "*.o\nout/\n!keep.o\n");
  tree.File("repo/a.c", "x\n");
  tree.File("repo/a.o", "x\n");
  tree.File("repo/keep.o", "x\n");
  tree.File("repo/t.tmp", "x\n");
  tree.File("repo/out/x.c", "x\n");
  tree.File("repo/src/.gitignore", "!*.o\n/gen\n");
  tree.File("repo/src/b.o", "x\n");
  tree.File("repo/src/gen/g.c", "x\n");
  tree.File("repo/src/sub/gen/h.c", "x\n");
  const TFileSelectionRules rules{{}, {}, false, true};
  EXPECT_EQ(Walk(rules, "repo"), (TStringArray{"repo/.gitignore", "repo/a.c", "repo/keep.o", "repo/src/.gitignore",
                                               "repo/src/b.o", "repo/src/sub/gen/h.c"}));
  // Started below the root, the rules above still hold.
  EXPECT_EQ(Walk(rules, "repo/src"), (TStringArray{"repo/src/.gitignore", "repo/src/b.o", "repo/src/sub/gen/h.c"}));
  // Inside an ignored directory everything is ignored, as for git.
  EXPECT_EQ(Walk(rules, "repo/out"), TStringArray{});
  // With --exclude on top: both apply.
  EXPECT_EQ(Walk({{"*.c"}, {}, false, true}, "repo"),
            (TStringArray{"repo/.gitignore", "repo/keep.o", "repo/src/.gitignore", "repo/src/b.o"}));
  EXPECT_TRUE(warnings.empty());
}

// Where a work tree ends, on hand-made repositories (no git needed): below a nested
// repository its own rules, and no .git that is no repository ends the outer one.
TEST_F(TFileSelectionTest, RepositoryBoundaries) {
  struct TRow {
    const char* Name;
    void (*Setup)(const TTempTree& tree);  // below "w/sub", the outer tree being "w"
    TStringArray FromRoot;                 // kept below w/sub, walked from w
    TStringArray FromSub;                  // the same, walked from w/sub
  };
  // The outer rules leave out *.c and *.h, the inner ones *.txt (and hold in the outer tree too).
  const TStringArray outerRules = {"w/sub/.gitignore", "w/sub/d.py"};
  const TStringArray ownRules = {"w/sub/.gitignore", "w/sub/a.c", "w/sub/b.h", "w/sub/d.py"};
  const TRow rows[] = {
      {"a nested repository", [](const TTempTree& t) { t.Repository("w/sub"); }, ownRules, ownRules},
      {"a .git file naming a repository",
       [](const TTempTree& t) {
         t.Repository("store");
         t.File("w/sub/.git", "gitdir: ../../store/.git\n");
       },
       ownRules, ownRules},
      {"its exclude file is in its common directory",
       [](const TTempTree& t) {
         t.Repository("main");
         t.File("main/.git/info/exclude", "*.h\n");
         t.File("main/.git/worktrees/x/HEAD", "ref: refs/heads/x\n");
         t.File("main/.git/worktrees/x/commondir", "../..\n");
         t.File("main/.git/worktrees/x/info/exclude", "*.c\n");  // not this one
         t.File("w/sub/.git", "gitdir: ../../main/.git/worktrees/x\n");
       },
       {"w/sub/.gitignore", "w/sub/a.c", "w/sub/d.py"},
       {"w/sub/.gitignore", "w/sub/a.c", "w/sub/d.py"}},
      {"an empty .git directory", [](const TTempTree& t) { t.Dir("w/sub/.git"); }, outerRules, outerRules},
      {"a .git directory without objects/",
       [](const TTempTree& t) {
         t.File("w/sub/.git/HEAD", "ref: refs/heads/main\n");
         t.Dir("w/sub/.git/refs");
       },
       outerRules, outerRules},
      {"a .git file of garbage", [](const TTempTree& t) { t.File("w/sub/.git", "garbage\n"); }, outerRules, outerRules},
      {"a gitdir line to nowhere", [](const TTempTree& t) { t.File("w/sub/.git", "gitdir: nowhere\n"); }, outerRules,
       outerRules},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TTempTree t;
    t.Repository("w");
    t.File("w/.gitignore", "*.c\n");
    t.File("w/.git/info/exclude", "*.h\n");
    t.File("w/sub/.gitignore", "*.txt\n");
    for (const char* f : {"w/sub/a.c", "w/sub/b.h", "w/sub/b.txt", "w/sub/d.py"}) t.File(f, "x\n");
    row.Setup(t);
    for (const bool fromRoot : {true, false}) {
      const TFileSelection selection({{}, {}, false, true});
      TStringArray names;
      Brix::FindFiles("*", t.Path(fromRoot ? "w" : "w/sub"), names, {.RecurseDepth = 5, .Filter = &selection});
      TStringArray below;
      for (const std::string& name : t.Relative(names)) {
        if (name.starts_with("w/sub/")) below.push_back(name);
      }
      std::sort(below.begin(), below.end());
      EXPECT_EQ(below, fromRoot ? row.FromRoot : row.FromSub) << (fromRoot ? "from w" : "from w/sub");
    }
  }
}

// Below a nested repository only its own attributes hold, with paths from its root (the
// expectations are `git check-attr` run in each repository).
TEST_F(TFileSelectionTest, ANestedRepositoryHasItsOwnAttributes) {
  tree.Repository("w");
  tree.File("w/.gitattributes", "*.c linguist-generated\n");
  tree.File("w/.git/info/attributes", "*.h linguist-generated\n");
  tree.Repository("w/sub");
  tree.File("w/sub/.gitattributes", "/e/** linguist-generated\n");
  tree.File("w/sub/.git/info/attributes", "/d.py linguist-generated\n");
  for (const char* f : {"w/x.c", "w/y.h", "w/sub/a.c", "w/sub/b.h", "w/sub/d.py", "w/sub/e/f.py", "w/sub/x/d.py"})
    tree.File(f, "x\n");
  TFileSelectionRules rules;
  rules.NoGenerated = true;
  rules.NoVcsDirs = true;
  const TStringArray sub = {"w/sub/.gitattributes", "w/sub/a.c", "w/sub/b.h", "w/sub/x/d.py"};
  TStringArray fromRoot = sub;
  fromRoot.insert(fromRoot.begin(), "w/.gitattributes");
  EXPECT_EQ(Walk(rules, "w"), fromRoot);
  EXPECT_EQ(Walk(rules, "w/sub"), sub);
  EXPECT_EQ(Walk(rules, "w/sub/x"), TStringArray{"w/sub/x/d.py"});
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TFileSelectionTest, OutsideAWorkTreeTheStartDirectorysFilesApply) {
  tree.File("plain/.gitignore", "*.o\n");
  tree.File("plain/a.c", "x\n");
  tree.File("plain/a.o", "x\n");
  tree.File("plain/x/.gitignore", "*.c\n");
  tree.File("plain/x/b.c", "x\n");
  EXPECT_EQ(Walk({{}, {}, false, true}, "plain"),
            (TStringArray{"plain/.gitignore", "plain/a.c", "plain/x/.gitignore"}));
  // One selection, two walks from different directories: each sees the files from its own.
  tree.File("plain/x/y/.gitignore", "/c.c\n");
  tree.File("plain/x/y/c.c", "x\n");
  tree.File("plain/x/y/y/c.c", "x\n");
  const TFileSelection selection({{}, {}, false, true});
  TStringArray names;
  Brix::FindFiles("*.c", tree.Path("plain/x"), names, {.RecurseDepth = 5, .Filter = &selection});
  EXPECT_TRUE(names.empty());  // plain/x/.gitignore leaves out every .c file
  Brix::FindFiles("*.c", tree.Path("plain/x/y"), names, {.RecurseDepth = 5, .Filter = &selection});
  EXPECT_EQ(tree.Relative(names), TStringArray{"plain/x/y/y/c.c"});  // "/c.c" anchored at plain/x/y now
}

// Each ignore file is read once, and one that cannot be read is skipped with a warning.
TEST_F(TFileSelectionTest, IgnoreFilesAreReadOnceAndUnreadableOnesWarn) {
  struct TCountingFs : TFakeFileSystem {
    std::map<std::string, int> Opened;
    std::unique_ptr<Platform::TReadFile> OpenRead(const std::string& path, std::string& reason) override {
      ++Opened[Brix::RemoveLongPathPrefix(path)];  // as shown, without a long-path marker
      return TFakeFileSystem::OpenRead(path, reason);
    }
  };
  tree.File("r/.gitignore", "*.o\n");
  tree.File("r/a.o", "x\n");
  tree.File("r/bad/.gitignore", "*.c\n");
  tree.File("r/bad/b.c", "x\n");
  for (const char* dir : {"r/x/1", "r/x/2", "r/y"}) tree.File(std::string(dir) + "/c.o", "x\n");
  TCountingFs fake;
  fake.UnopenableFiles.insert(tree.Path("r/bad/.gitignore"));
  const TInstalledFileSystem swap(fake);
  // One listing thread: the double is not made for several.
  EXPECT_EQ(Walk({{}, {}, false, true}, "r", "*", 1), (TStringArray{"r/.gitignore", "r/bad/.gitignore", "r/bad/b.c"}));
  for (const auto& [path, count] : fake.Opened) EXPECT_EQ(count, 1) << path;
  EXPECT_EQ(fake.Opened.count(tree.Path("r/.gitignore")), 1U);
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_EQ(warnings[0], "cannot read \"" + tree.Path("r/bad/.gitignore") + "\": Permission denied");
}

}  // namespace
