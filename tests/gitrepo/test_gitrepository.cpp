// Repository discovery against git: for each form a nested ".git" can take, whether the
// directory is a repository of its own (as git's walk of the outer repository tells it) and
// which work tree a directory below it belongs to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gitrepo/Brix.GitRepository.h"
#include "tests/gitrepo/GitTestSupport.h"

using Brix::FindRepository;
using Brix::IsRepositoryRoot;
using GitTest::Git;
using TestSupport::TTempTree;

namespace {

// True when git's walk of the outer work tree takes inner/ as a repository of its own: it
// then lists "inner/" as one untracked entry instead of the files below it.
bool GitSeesNestedRepository(const TTempTree& tree) {
  return Git(tree.Path("outer"), "ls-files --others --exclude-standard").find("inner/\n") != std::string::npos;
}

struct TDotGitCase {
  const char* Name;
  std::function<bool(const TTempTree&)> Make;  // makes outer/inner/.git; false: not possible here
  bool IsRoot;
};

const TDotGitCase DotGitCases[] = {
    {"a repository",
     [](const TTempTree& t) {
       Git(t.Path("outer/inner"), "init -q");
       return true;
     },
     true},
    {"an empty directory",
     [](const TTempTree& t) {
       t.Dir("outer/inner/.git");
       return true;
     },
     false},
    {"a garbage file",
     [](const TTempTree& t) {
       t.File("outer/inner/.git", "not a repository\n");
       return true;
     },
     false},
    {"a FIFO", [](const TTempTree& t) { return t.Fifo("outer/inner/.git"); }, false},
    {"a dangling link",
     [](const TTempTree& t) {
       t.Link("outer/inner/.git", "nowhere");
       return true;
     },
     false},
    {"a gitdir line to nowhere",
     [](const TTempTree& t) {
       t.File("outer/inner/.git", "gitdir: ../nowhere\n");
       return true;
     },
     false},
    {"a gitdir line to a repository",
     [](const TTempTree& t) {
       Git(t.Root(), "init -q --bare real.git");
       t.File("outer/inner/.git", "gitdir: ../../real.git\r\n");
       return true;
     },
     true},
    {"a link to a repository",
     [](const TTempTree& t) {
       Git(t.Root(), "init -q --bare real.git");
       t.Link("outer/inner/.git", "../../real.git");
       return true;
     },
     true},
    {"HEAD without objects/",
     [](const TTempTree& t) {
       t.File("outer/inner/.git/HEAD", "ref: refs/heads/main\n");
       t.Dir("outer/inner/.git/refs");
       return true;
     },
     false},
    {"HEAD of garbage",
     [](const TTempTree& t) {
       t.File("outer/inner/.git/HEAD", "garbage\n");
       t.Dir("outer/inner/.git/refs");
       t.Dir("outer/inner/.git/objects");
       return true;
     },
     false},
    {"a detached HEAD",
     [](const TTempTree& t) {
       t.File("outer/inner/.git/HEAD", "0123456789abcdef0123456789abcdef01234567\n");
       t.Dir("outer/inner/.git/refs");
       t.Dir("outer/inner/.git/objects");
       return true;
     },
     true},
};

}  // namespace

TEST(TGitRepositoryTest, NestedDotGitFormsAsGitTellsThem) {
  SKIP_WITHOUT_GIT();
  for (const TDotGitCase& c : DotGitCases) {
    SCOPED_TRACE(c.Name);
    TTempTree tree;
    Git(tree.Dir("outer"), "init -q");
    tree.File("outer/inner/sub/a.c", "int a;\n");
    if (!c.Make(tree)) continue;
    EXPECT_EQ(GitSeesNestedRepository(tree), c.IsRoot) << "the table disagrees with git";
    EXPECT_EQ(IsRepositoryRoot(tree.Path("outer/inner")), c.IsRoot);
    EXPECT_EQ(Brix::RepositoryAt(tree.Path("outer/inner")).has_value(), c.IsRoot);
    const auto found = FindRepository(tree.Path("outer/inner/sub"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->WorkTree, tree.Path(c.IsRoot ? "outer/inner" : "outer"));
  }
}

TEST(TGitRepositoryTest, FindsTheRootAndGitDirAsGitDoes) {
  SKIP_WITHOUT_GIT();
  TTempTree tree;
  Git(tree.Dir("repo"), "init -q");
  tree.Dir("repo/a/b");
  for (const char* start : {"repo", "repo/a", "repo/a/b", "repo/a/b/", "repo/a/../a/b"}) {
    SCOPED_TRACE(start);
    const auto found = FindRepository(tree.Path(start));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->WorkTree + "\n", Git(tree.Path(start), "rev-parse --show-toplevel"));
    EXPECT_EQ(found->GitDir, tree.Path("repo/.git"));
    EXPECT_EQ(found->CommonDir, found->GitDir);
    EXPECT_EQ(found->InfoExcludePath(), tree.Path("repo/.git/info/exclude"));
  }
  EXPECT_FALSE(FindRepository(tree.Root()).has_value());  // /tmp/... is in no work tree
  EXPECT_FALSE(IsRepositoryRoot(tree.Path("repo/a")));
}

TEST(TGitRepositoryTest, ALinkedWorktreeSharesItsCommonDirectory) {
  SKIP_WITHOUT_GIT();
  TTempTree tree;
  const std::string main = tree.Dir("main");
  Git(main, "init -q");
  tree.File("main/a.txt", "a\n");
  Git(main, "add a.txt");
  Git(main, "commit -q -m one");
  Git(main, "worktree add -q ../linked");
  tree.Dir("linked/deep");
  const auto found = FindRepository(tree.Path("linked/deep"));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->WorkTree, tree.Path("linked"));
  EXPECT_EQ(found->GitDir + "\n", Git(tree.Path("linked"), "rev-parse --path-format=absolute --git-dir"));
  EXPECT_EQ(found->CommonDir + "\n", Git(tree.Path("linked"), "rev-parse --path-format=absolute --git-common-dir"));
  EXPECT_EQ(found->InfoExcludePath(), tree.Path("main/.git/info/exclude"));
  EXPECT_TRUE(IsRepositoryRoot(tree.Path("linked")));
}

TEST(TGitRepositoryTest, HandMadeRepositoriesWithoutGit) {
  // The same rules with no git to make the fixtures, so they hold on every platform: a
  // repository of HEAD, objects/ and refs/; a .git file whose relative gitdir climbs with
  // ".."; a linked worktree's commondir; and, in between, .git forms that are none.
  TTempTree tree;
  const auto makeGitDir = [&tree](const std::string& rel) {
    tree.File(rel + "/HEAD", "ref: refs/heads/main\n");
    tree.Dir(rel + "/objects");
    tree.Dir(rel + "/refs");
  };
  makeGitDir("outer/.git");
  tree.Dir("outer/empty/.git");                                // no repository
  tree.File("outer/empty/garbage/.git", "gitdir:no-space\n");  // no repository
  tree.Dir("outer/empty/garbage/deep");
  makeGitDir("store/module.git");
  tree.File("outer/sub/.git", "gitdir: ../../store/module.git\n");
  tree.Dir("outer/sub/x/y");
  tree.File("outer/.git/worktrees/wt/HEAD", "0123456789abcdef0123456789abcdef01234567\n");
  tree.File("outer/.git/worktrees/wt/commondir", "../..\n");
  tree.File("linked/.git", "gitdir: " + tree.Path("outer/.git/worktrees/wt") + "\n");

  struct TCase {
    const char* Start;
    const char* WorkTree;
    const char* GitDir;
    const char* CommonDir;
  };
  const TCase cases[] = {
      {"outer/empty/garbage/deep", "outer", "outer/.git", "outer/.git"},
      {"outer/sub/x/y", "outer/sub", "store/module.git", "store/module.git"},
      {"linked", "linked", "outer/.git/worktrees/wt", "outer/.git"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Start);
    const auto found = FindRepository(tree.Path(c.Start));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->WorkTree, tree.Path(c.WorkTree));
    EXPECT_EQ(found->GitDir, tree.Path(c.GitDir));
    EXPECT_EQ(found->CommonDir, tree.Path(c.CommonDir));
  }
  EXPECT_FALSE(IsRepositoryRoot(tree.Path("outer/empty")));
  EXPECT_FALSE(IsRepositoryRoot(tree.Path("outer/empty/garbage")));
  EXPECT_TRUE(IsRepositoryRoot(tree.Path("outer/sub")));
  EXPECT_FALSE(Brix::IsGitDirectory(tree.Path("outer/.git/worktrees")));
  EXPECT_TRUE(Brix::IsGitDirectory(tree.Path("outer/.git/worktrees/wt")));  // its objects are common
}
