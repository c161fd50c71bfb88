// The tracked paths of an index, read directly, against `git ls-files`: every index version,
// merge stages, long and odd names, the fall-back for what the reader leaves to git, and no
// shorter list from a damaged file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gitrepo/Brix.GitIndex.h"
#include "platform/Platform.h"
#include "tests/gitrepo/GitTestSupport.h"

using Brix::TTrackedPaths;
using GitTest::Git;
using GitTest::Quote;
using TestSupport::TTempTree;

namespace {

std::vector<std::string> Listed(const TTrackedPaths& paths) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < paths.Size(); ++i) list.emplace_back(paths.At(i));
  return list;
}

std::vector<std::string> GitListed(const std::string& dir) {
  std::vector<std::string> list;
  const std::string output = Git(dir, "ls-files -z --cached");
  for (std::size_t start = 0, nul; (nul = output.find('\0', start)) != std::string::npos; start = nul + 1) {
    const std::string path = output.substr(start, nul - start);
    if (list.empty() || list.back() != path) list.push_back(path);  // one line per merge stage
  }
  return list;
}

// Equal lists; a difference is shown without the long path that fills screens.
void ExpectSameList(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  EXPECT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i) {
    EXPECT_TRUE(got[i] == expected[i]) << "entry " << i << ": " << got[i].substr(0, 60) << " vs "
                                       << expected[i].substr(0, 60);
  }
}

std::string ReadFileBytes(const std::string& path) {
  std::string data, reason;
  EXPECT_TRUE(Platform::ReadWholeStream(
      path, [&data](std::string_view piece) { data.append(piece); }, reason))
      << reason;
  return data;
}

// A work tree whose index holds the hard cases: names with blanks, a line end, UTF-8 and a
// shared prefix (version 4 compresses it), a path past 4095 bytes (its length no longer fits
// the entry's flags), an intent-to-add entry (extended flags, version 3), a skip-worktree
// entry and a path in three merge stages.
class TIndexRepo : public ::testing::Test {
protected:
  void SetUp() override {
    if (!GitTest::GitAvailable()) GTEST_SKIP() << "git cannot be started here";
    root_ = tree_.Dir("repo");
    Git(root_, "init -q");
    for (const char* name : {"a.c", "dir/b.c", "dir/b c.c", "dir/sub/\xC3\xA4.txt", "dir/sub/new\nline", "z"}) {
      tree_.File(std::string("repo/") + name, "x\n");
      Git(root_, "add -- " + Quote(name));
    }
    blob_ = Git(root_, "hash-object -w a.c").substr(0, 40);
    std::string longPath;
    for (int i = 0; i < 20; ++i) longPath += std::string(240, static_cast<char>('a' + i)) + "/";
    longPath += "deep.c";
    Git(root_, "update-index --add --cacheinfo 100644," + blob_ + "," + Quote(longPath));
    std::string stages;
    for (const char* stage : {"1", "2", "3"}) stages += "100644 " + blob_ + " " + stage + "\tconflict.c\n";
    Git(root_, "update-index --index-info < " + Quote(tree_.File("stages.txt", stages)));
    tree_.File("repo/intent.c", "i\n");
    Git(root_, "add -N intent.c");
    Git(root_, "update-index --skip-worktree z");
    repository_ = *Brix::RepositoryAt(root_);
  }

  TTempTree tree_;
  std::string root_, blob_;
  Brix::TGitRepository repository_;
};

}  // namespace

TEST_F(TIndexRepo, EveryVersionReadsAsGitListsIt) {
  const std::vector<std::string> expected = GitListed(root_);
  ASSERT_EQ(expected.size(), 9U);  // conflict.c once, whatever its stages
  // Asked for 2, git keeps 3: the intent-to-add entry needs extended flags.
  for (const auto& [asked, written] : {std::pair{"2", '\3'}, std::pair{"3", '\3'}, std::pair{"4", '\4'}}) {
    SCOPED_TRACE(std::string("version ") + asked);
    Git(root_, std::string("update-index --index-version ") + asked);
    const std::string data = ReadFileBytes(root_ + "/.git/index");
    ASSERT_EQ(data[7], written);
    TTrackedPaths direct, viaGit;
    bool unsupported = true;
    std::string error;
    ASSERT_TRUE(Brix::ParseIndex(data, direct, unsupported, error)) << error;
    ASSERT_TRUE(Brix::ListTrackedPathsWithGit(repository_, viaGit, error)) << error;
    ExpectSameList(Listed(direct), expected);
    ExpectSameList(Listed(viaGit), expected);
  }
}

TEST_F(TIndexRepo, VersionTwoWithoutExtendedFlags) {
  Git(root_, "rm -q --cached intent.c");
  Git(root_, "update-index --no-skip-worktree z");
  Git(root_, "update-index --index-version 2");
  ASSERT_EQ(ReadFileBytes(root_ + "/.git/index")[7], '\2');
  TTrackedPaths paths;
  std::string error;
  ASSERT_TRUE(Brix::ReadTrackedPaths(repository_, paths, error)) << error;
  ExpectSameList(Listed(paths), GitListed(root_));
}

TEST_F(TIndexRepo, WhatTheReaderLeavesToGitIsListedAllTheSame) {
  // A split index keeps most entries in a shared file: parsing the main one alone would
  // give a shorter list; an unknown version too.
  Git(root_, "update-index --split-index");
  TTrackedPaths direct, paths;
  bool unsupported = false;
  std::string error;
  EXPECT_FALSE(Brix::ParseIndex(ReadFileBytes(root_ + "/.git/index"), direct, unsupported, error));
  EXPECT_TRUE(unsupported) << error;
  ASSERT_TRUE(Brix::ReadTrackedPaths(repository_, paths, error)) << error;
  ExpectSameList(Listed(paths), GitListed(root_));

  std::string data = ReadFileBytes(root_ + "/.git/index");
  data[7] = '\5';
  EXPECT_FALSE(Brix::ParseIndex(data, direct, unsupported, error));
  EXPECT_TRUE(unsupported);
}

TEST_F(TIndexRepo, ADamagedIndexIsNeverAShorterList) {
  Git(root_, "update-index --index-version 4");
  const std::string data = ReadFileBytes(root_ + "/.git/index");
  TTrackedPaths whole;
  bool unsupported = false;
  std::string error;
  ASSERT_TRUE(Brix::ParseIndex(data, whole, unsupported, error)) << error;
  // Cut anywhere before the checksum: an error, or (cut between extensions) the whole list.
  for (std::size_t keep = 0; keep + 20 < data.size(); keep += 3) {
    SCOPED_TRACE("kept " + std::to_string(keep) + " bytes");
    TTrackedPaths paths;
    if (Brix::ParseIndex(data.substr(0, keep) + std::string(20, '\0'), paths, unsupported, error)) {
      ExpectSameList(Listed(paths), Listed(whole));
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  std::string wrongMagic = data;
  wrongMagic[0] = 'X';
  std::string moreEntries = data;
  moreEntries[11] = static_cast<char>(moreEntries[11] + 1);
  for (const std::string& damaged : {wrongMagic, moreEntries}) {
    TTrackedPaths paths;
    EXPECT_FALSE(Brix::ParseIndex(damaged, paths, unsupported, error));
    EXPECT_FALSE(unsupported);
    EXPECT_FALSE(error.empty());
  }
}

TEST(TGitIndexTest, ARepositoryWithoutAnIndexTracksNothing) {
  SKIP_WITHOUT_GIT();
  TTempTree tree;
  Git(tree.Root(), "init -q");
  TTrackedPaths paths;
  paths.Add("stale");
  std::string error;
  ASSERT_TRUE(Brix::ReadTrackedPaths(*Brix::RepositoryAt(tree.Root()), paths, error)) << error;
  EXPECT_EQ(paths.Size(), 0U);
}

TEST(TTrackedPathsTest, ContainsAndHasAnyBelow) {
  // "a/b!x" sorts between "a/b" and "a/b/...": a search for the directory must not stop there.
  TTrackedPaths paths;
  for (const char* p : {"a/b!x", "a/b/c.txt", "a/bc", "ab", "z"}) paths.Add(p);
  struct TCase {
    const char* Path;
    bool Contains, HasAnyBelow;
  };
  const TCase cases[] = {
      {"a/b/c.txt", true, false}, {"a/b", false, true}, {"a", false, true},     {"ab", true, false},
      {"a/bc", true, false},      {"b", false, false},  {"z", true, false},     {"", false, true},
      {"a/b/c", false, false},    {"zz", false, false}, {"a/b!x", true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(paths.Contains(c.Path), c.Contains);
    EXPECT_EQ(paths.HasAnyBelow(c.Path), c.HasAnyBelow);
  }
  TTrackedPaths none;
  EXPECT_FALSE(none.Contains(""));
  EXPECT_FALSE(none.HasAnyBelow(""));
}
