// A revision's files and contents through git's plumbing, against the files committed: the
// list (links and submodules left out, sizes, modes), every byte of every blob whatever the
// piece size, many blobs through one process, and each failure named, never a partial result.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gitrepo/Brix.GitRevision.h"
#include "tests/gitrepo/GitTestSupport.h"

#ifndef NOLVEX_TEST_LAUNCHER
#define NOLVEX_TEST_LAUNCHER ""
#endif

using Brix::TBlobStream;
using Brix::TRevisionFile;
using Brix::TRevisionReader;
using GitTest::Git;
using GitTest::Quote;
using TestSupport::TTempTree;

namespace {

std::string Bytes(std::size_t size, unsigned seed) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + seed * 17 + i / 977) % 256);
  return text;
}

// Sets an environment variable for one scope (the test processes run their tests one by one).
class TScopedEnv {
public:
  TScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~TScopedEnv() { Set(old_); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
  void Set(const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name_, value.c_str());
#else
    ::setenv(name_, value.c_str(), 1);
#endif
  }
  const char* name_;
  std::string old_;
};

// A committed tree: text, an empty file, an executable, binary bytes, a blob larger than the
// stream's buffer, odd names, a link and a submodule; then a second commit changing a file.
class TRevisionRepo : public ::testing::Test {
protected:
  void SetUp() override {
    if (!GitTest::GitAvailable()) GTEST_SKIP() << "git cannot be started here";
    root_ = tree_.Dir("repo");
    Git(root_, "init -q");
    contents_ = {{"a.c", "int a;\r\nint b;"},
                 {"empty.txt", ""},
                 {"run.sh", "#!/bin/sh\n"},
                 {"bin/data.bin", Bytes(3000, 1)},
                 {"big/large.txt", Bytes(300000, 2)},
                 {"odd/name with blank\nand line end.txt", "odd\n"},
                 {"odd/-dash.txt", "dash\n"},
                 {"\xC3\xA4/\xE2\x82\xAC.md", "utf8\n"}};
    for (const auto& [path, content] : contents_) tree_.File("repo/" + path, content);
    ::chmod(tree_.Path("repo/run.sh").c_str(), 0755);
    tree_.Link("repo/link.c", "a.c");
    Git(root_, "add -A");
    const std::string head = Git(root_, "hash-object -t commit --stdin < " +
                                            Quote(tree_.File("c.txt", "tree 4b825dc642cb6eb9a060e54bf8d69288fbee4904\n"
                                                                      "author A <a@b> 0 +0000\ncommitter A <a@b> 0 +0000\n\nx\n")) +
                                            " -w");
    Git(root_, "update-index --add --cacheinfo 160000," + head.substr(0, 40) + ",submodule");
    Git(root_, "commit -q -m one");
    tree_.File("repo/a.c", "changed\n");
    Git(root_, "commit -q -a -m two");
    ASSERT_TRUE(reader_.Open(root_ + "/odd", error_)) << error_;
  }

  // Every blob of files read with pieces of pieceSize, by path.
  std::map<std::string, std::string> ReadAll(const std::vector<TRevisionFile>& files, std::size_t pieceSize) {
    std::vector<std::string> ids;
    for (const TRevisionFile& f : files) ids.push_back(f.BlobId);
    TBlobStream stream;
    std::map<std::string, std::string> read;
    EXPECT_TRUE(stream.Start(reader_.Repository().WorkTree, ids, error_)) << error_;
    std::vector<char> piece(pieceSize);
    std::int64_t size = 0;
    for (const TRevisionFile& f : files) {
      EXPECT_TRUE(stream.Next(size, error_)) << error_;
      EXPECT_EQ(size, f.Size) << f.Path;
      std::string& content = read[f.Path];
      for (std::int64_t n; (n = stream.Read(piece.data(), piece.size(), error_)) > 0;) {
        content.append(piece.data(), static_cast<std::size_t>(n));
      }
    }
    EXPECT_FALSE(stream.Next(size, error_));
    EXPECT_EQ(error_, "");
    EXPECT_TRUE(stream.Finish(error_)) << error_;
    return read;
  }

  TTempTree tree_;
  std::string root_, error_;
  std::map<std::string, std::string> contents_;
  TRevisionReader reader_;
};

}  // namespace

TEST_F(TRevisionRepo, ListsTheFilesOfACommitWithoutLinksOrSubmodules) {
  std::string commit;
  ASSERT_TRUE(reader_.ResolveCommit("HEAD~1", commit, error_)) << error_;
  EXPECT_EQ(commit + "\n", Git(root_, "rev-parse HEAD~1"));
  std::vector<TRevisionFile> files;
  ASSERT_TRUE(reader_.ListFiles(commit, files, error_)) << error_;
  std::vector<std::string> paths, expected;
  for (const TRevisionFile& f : files) {
    paths.push_back(f.Path);
    EXPECT_EQ(f.Size, static_cast<std::int64_t>(contents_.at(f.Path).size())) << f.Path;
    EXPECT_EQ(f.Executable, f.Path == "run.sh") << f.Path;
    EXPECT_EQ(f.BlobId + "\n", Git(root_, "rev-parse " + Quote("HEAD~1:" + f.Path))) << f.Path;
  }
  for (const auto& [path, content] : contents_) expected.push_back(path);
  std::sort(expected.begin(), expected.end());  // git's order is bytewise too
  EXPECT_EQ(paths, expected);
}

TEST_F(TRevisionRepo, StreamsEveryBlobWhateverThePieceSize) {
  std::string commit;
  ASSERT_TRUE(reader_.ResolveCommit("HEAD~1", commit, error_)) << error_;
  std::vector<TRevisionFile> files;
  ASSERT_TRUE(reader_.ListFiles(commit, files, error_)) << error_;
  for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{65536}, std::size_t{1} << 20}) {
    SCOPED_TRACE(pieceSize);
    EXPECT_TRUE(ReadAll(files, pieceSize) == contents_);
  }
  // The newer commit has the newer a.c: the revision is read, not the work tree.
  ASSERT_TRUE(reader_.ResolveCommit("main", commit, error_)) << error_;
  ASSERT_TRUE(reader_.ListFiles(commit, files, error_)) << error_;
  EXPECT_EQ(ReadAll(files, 4096).at("a.c"), "changed\n");
}

TEST_F(TRevisionRepo, ManyBlobsAndSkippedOnesThroughOneProcess) {
  // 5 000 requests are far more than the pipe holds; every other blob is skipped unread.
  std::string commit;
  ASSERT_TRUE(reader_.ResolveCommit("HEAD~1", commit, error_)) << error_;
  std::vector<TRevisionFile> files;
  ASSERT_TRUE(reader_.ListFiles(commit, files, error_)) << error_;
  std::vector<std::string> ids;
  for (int i = 0; i < 5000; ++i) ids.push_back(files[static_cast<std::size_t>(i) % files.size()].BlobId);
  TBlobStream stream;
  ASSERT_TRUE(stream.Start(root_, ids, error_)) << error_;
  std::int64_t size = 0;
  char piece[100];
  for (int i = 0; i < 5000; ++i) {
    const TRevisionFile& f = files[static_cast<std::size_t>(i) % files.size()];
    ASSERT_TRUE(stream.Next(size, error_)) << i << ": " << error_;
    ASSERT_EQ(size, f.Size) << i;
    if (i % 2 == 0 || size == 0) continue;
    ASSERT_GT(stream.Read(piece, sizeof piece, error_), 0) << error_;  // a part, then skipped
  }
  EXPECT_FALSE(stream.Next(size, error_));
  EXPECT_TRUE(stream.Finish(error_)) << error_;
}

TEST_F(TRevisionRepo, RevisionsThatAreNoCommitAreNamed) {
  // Read as revisions, never as options: "--output=x" must not make git write a file.
  for (const char* revision : {"nope", "HEAD~9", "--output=written", "-h", "", "HEAD:a.c", "main^{tree}"}) {
    SCOPED_TRACE(revision);
    std::string commit;
    EXPECT_FALSE(reader_.ResolveCommit(revision, commit, error_));
    EXPECT_EQ(error_, "Unknown revision \"" + std::string(revision) + "\"");
  }
  // A NUL byte would end the argument early: "HEAD" must not be what is resolved.
  const std::string withNul("HEAD\0--output=written", 22);
  std::string commit;
  EXPECT_FALSE(reader_.ResolveCommit(withNul, commit, error_));
  EXPECT_FALSE(std::ifstream(root_ + "/odd/written").good());
  const std::string tag = "v1";
  Git(root_, "tag -a -m tagged " + tag + " HEAD~1");
  ASSERT_TRUE(reader_.ResolveCommit(tag, commit, error_)) << error_;
  EXPECT_EQ(commit + "\n", Git(root_, "rev-parse HEAD~1"));
}

TEST_F(TRevisionRepo, AMissingBlobEndsTheStreamWithItsId) {
  const std::string missing(40, '1');
  TBlobStream stream;
  ASSERT_TRUE(stream.Start(root_, {missing}, error_)) << error_;
  std::int64_t size = 0;
  EXPECT_FALSE(stream.Next(size, error_));
  EXPECT_NE(error_.find(missing), std::string::npos) << error_;
  EXPECT_FALSE(stream.Finish(error_));
}

TEST(TGitRevisionTest, OutsideAWorkTreeIsAnError) {
  TTempTree tree;
  TRevisionReader reader;
  std::string error;
  EXPECT_FALSE(reader.Open(tree.Root(), error));
  EXPECT_EQ(error, "\"" + tree.Root() + "\" is not in a git work tree");
}

TEST_F(TRevisionRepo, GitMissingOrFailingIsAnErrorNeverAPartialResult) {
  std::string commit;
  ASSERT_TRUE(reader_.ResolveCommit("HEAD", commit, error_)) << error_;
  std::vector<TRevisionFile> files;
  // Under an emulator (qemu-user) a spawn's failed exec shows as exit code 127, not as "not
  // found"; the failing gits below are still checked there.
  if (std::string(NOLVEX_TEST_LAUNCHER).empty()) {
    TScopedEnv path("PATH", tree_.Dir("empty"));
    EXPECT_FALSE(reader_.ListFiles(commit, files, error_));
    EXPECT_EQ(error_.find("git was not found"), 0U) << error_;
    TBlobStream stream;
    EXPECT_FALSE(stream.Start(root_, {commit}, error_));
    EXPECT_EQ(error_.find("git was not found"), 0U) << error_;
  }
  // A git that fails after some output, and one whose blob ends before its announced size.
  tree_.File("fake/git", "#!/bin/sh\nprintf '100644 blob 1111111111111111111111111111111111111111 5\\tx\\0'\n"
                         "echo 'fatal: broken' >&2\nexit 3\n");
  tree_.File("short/git", "#!/bin/sh\nread id\nprintf '%s blob 100\\nabc' \"$id\"\n");
  ::chmod(tree_.Path("fake/git").c_str(), 0755);
  ::chmod(tree_.Path("short/git").c_str(), 0755);
  {
    TScopedEnv path("PATH", tree_.Path("fake"));
    files.clear();
    EXPECT_FALSE(reader_.ListFiles(commit, files, error_));
    EXPECT_EQ(error_, "git ls-tree -r failed (exit code 3): fatal: broken");
    EXPECT_TRUE(files.empty());
  }
  {
    TScopedEnv path("PATH", tree_.Path("short"));
    TBlobStream stream;
    ASSERT_TRUE(stream.Start(root_, {std::string(40, '2')}, error_)) << error_;
    std::int64_t size = 0;
    ASSERT_TRUE(stream.Next(size, error_)) << error_;
    EXPECT_EQ(size, 100);
    char piece[1000];
    EXPECT_EQ(stream.Read(piece, sizeof piece, error_), 3);
    EXPECT_EQ(stream.Read(piece, sizeof piece, error_), -1);
    EXPECT_EQ(error_, "git cat-file --batch ended early, after 1 of 1 blobs");
    EXPECT_FALSE(stream.Finish(error_));
  }
}
