// Differential tests against git itself: on random trees with random ignore files, some
// files tracked and sometimes a nested repository, the files "nolvex --gitignore" counts
// are exactly those git keeps (tracked, or untracked and not ignored; no user or system
// configuration); and a table of repository boundaries. A new seed each
// run, printed on failure; NOLVEX_GITIGNORE_SEED repeats one, NOLVEX_GITIGNORE_TREES sets
// how many trees (default 200).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace fs = std::filesystem;

namespace {

// Standard output of a shell command, and whether it exited with 0.
bool Shell(const std::string& command, std::string& out) {
  out.clear();
  // The deleter closes the pipe if appending throws; on the normal path release() hands it to
  // pclose, whose result is needed and which must run only once. For a pipeline that result is the
  // status of its last command.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return false;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return pclose(pipe.release()) == 0;
}

// Makes one shell word of any text. Nothing is special inside single quotes except the quote
// itself, which closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Each name must end with a NUL, as "git ls-files -z" writes it: "a\0b c\0" gives "a" and "b c".
// Bytes after the last NUL are dropped.
std::set<std::string> SplitNul(const std::string& text) {
  std::set<std::string> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\0') continue;
    names.insert(text.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

// The names nolvex printed, relative to root.
std::set<std::string> CountedNames(const std::string& out, const std::string& root) {
  std::set<std::string> names;
  std::size_t pos = 0;
  while ((pos = out.find("Processing file ", pos)) != std::string::npos) {
    // The first ": " after the heading ends the "1 / 3" counter, so a name may hold ": " itself.
    // The name runs to the end of the line, which works because no generated name holds a newline.
    const std::size_t colon = out.find(": ", pos);
    const std::size_t end = out.find('\n', colon);
    std::string name = out.substr(colon + 2, end - colon - 2);
    if (name.starts_with(root + "/")) name = name.substr(root.size() + 1);
    names.insert(name);
    pos = end;
  }
  return names;
}

// What git keeps in the work tree at dir (relative to root, "" for root): the tracked paths
// and the untracked ones no rule ignores, the files of a nested repository (listed as
// "inner/" when untracked, as a directory when tracked) as that repository's own git
// lists them. Names relative to root.
std::set<std::string> GitKeeps(const std::string& env, const std::string& root, const std::string& dir) {
  std::string out;
  const std::string at = dir.empty() ? root : root + "/" + dir;
  EXPECT_TRUE(Shell("cd " + Quoted(at) + " && " + env + "git ls-files -z --cached --others --exclude-standard", out))
      << "git ls-files failed in " << at;
  std::set<std::string> names;
  for (std::string name : SplitNul(out)) {
    const bool nested = name.ends_with('/');
    if (nested) name.pop_back();
    const std::string rel = dir.empty() ? name : dir + "/" + name;
    if (nested || fs::is_directory(root + "/" + rel)) {
      names.merge(GitKeeps(env, root, rel));
    } else {
      names.insert(rel);
    }
  }
  return names;
}

// What git keeps below start (relative to root), as seen from the work tree start lies in:
// the nearest directory up from which git finds one (git refuses a broken .git file, and
// then the one around it holds, as for a walk from above).
std::set<std::string> GitKeepsBelow(const std::string& env, const std::string& root, const std::string& start) {
  std::string dir = start;
  std::string prefix;
  while (!Shell("cd " + Quoted(dir.empty() ? root : root + "/" + dir) + " && " + env +
                    "git rev-parse --show-prefix 2>/dev/null",
                prefix)) {
    EXPECT_FALSE(dir.empty()) << "no work tree around " << root;
    if (dir.empty()) return {};
    dir = dir.find('/') == std::string::npos ? "" : dir.substr(0, dir.rfind('/'));
  }
  while (!prefix.empty() && prefix.back() == '\n') prefix.pop_back();
  if (!prefix.empty()) prefix.pop_back();  // its "/"
  std::string top = dir.substr(0, dir.size() - prefix.size());
  if (!top.empty() && top.back() == '/') top.pop_back();
  std::set<std::string> below;
  for (const std::string& name : GitKeeps(env, root, top)) {
    if (start.empty() || name.starts_with(start + "/")) below.insert(name);
  }
  return below;
}

// The tree's listing without what is inside a .git directory, for failure messages.
std::string ListingWithoutGitDirs(const E2E::TTempTree& tree) {
  const std::string listing = tree.Listing();
  std::string shown;
  for (std::size_t pos = 0; pos < listing.size();) {
    const std::size_t end = std::min(listing.find('\n', pos), listing.size());
    const std::string line = listing.substr(pos, end - pos);
    if (!line.starts_with("  .git/") && line.find("/.git/") == std::string::npos) shown += line + "\n";
    pos = end + 1;
  }
  return shown;
}

// The environment for git: no user or system configuration, a fixed identity.
std::string GitEnv(const std::string& home) {
  return "HOME=" + Quoted(home) +
         " XDG_CONFIG_HOME= GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null GIT_AUTHOR_NAME=t"
         " GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t ";
}

// The brackets make a trailing blank visible, as in the name "t ".
std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "  [" + name + "]\n";
  return text;
}

// Entry names that exercise the pattern language: escapes, sets, spaces, dots.
const std::vector<std::string> Names = {"a",      "b",  "ab",  "a.c",  "b.c", "x.o", "d.txt", "#h", "!n",
                                        "sp ace", "t ", "[x]", ".hid", "foo", "Foo", "build", "a1", "z"};
const std::vector<std::string> Globs = {"*",    "*.c",  "a*",  "?",      "[ab]*",        "[!a]*",       "[a-c]",
                                        "*.o",  "**",   "f*o", "a?",     "[[:alpha:]]*", "[[:digit:]]", "\\#h",
                                        "\\!n", "t\\ ", "t ",  "sp ace", "[x]",          "\\[x]",       "*.[co]",
                                        "[^b]", "a**",  "**b", "d*.txt", "[a-]"};

class TTreeMaker {
public:
  explicit TTreeMaker(std::uint64_t seed) : rng_(seed) {}

  // n must not be 0: n - 1 would wrap round to the largest value.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  // Files and directories below root; returns the directories (relative, "" for root).
  std::vector<std::string> MakeTree(const fs::path& root) {
    std::vector<std::string> dirs{""};
    // Goes breadth first over a list that grows inside the loop, hence the index. The limit is
    // checked only between directories: with 9 listed, one more pass can add 5 and end at 14.
    // Directories not reached keep just their f.c.
    for (std::size_t i = 0; i < dirs.size() && dirs.size() < 10; ++i) {
      // "" has depth 0, "a" 1 and "a/b" 2. Directories are made only in depths 0 to 2, so the
      // deepest is like "a/b/c", well within the -r=20 of the runs.
      const int depth = dirs[i].empty() ? 0 : static_cast<int>(std::count(dirs[i].begin(), dirs[i].end(), '/')) + 1;
      const std::size_t entries = 1 + Pick(5);
      for (std::size_t k = 0; k < entries; ++k) {
        const std::string name = Names[Pick(Names.size())];
        const fs::path path = root / dirs[i] / name;
        // A name can be drawn twice in one directory; without this a directory could be requested
        // where a file already stands, which throws.
        if (fs::exists(path)) continue;
        if (depth < 3 && Chance(35)) {
          fs::create_directories(path);
          dirs.push_back(dirs[i].empty() ? name : dirs[i] + "/" + name);
          std::ofstream(path / "f.c") << "x\n";  // git lists no empty directory
        } else {
          std::ofstream(path) << "x\n";
        }
      }
    }
    return dirs;
  }

  std::string Segment() { return Chance(50) ? Names[Pick(Names.size())] : Globs[Pick(Globs.size())]; }

  std::string Pattern(const std::vector<std::string>& dirs) {
    std::string p;
    if (Chance(20)) p += "!";
    if (Chance(20)) p += "/";
    const std::size_t shape = Pick(10);
    if (shape == 0) {
      p += "**/" + Segment();
    } else if (shape == 1) {
      p += Segment() + "/**";
    } else if (shape == 2) {
      p += Segment() + "/**/" + Segment();
    } else if (shape <= 4) {
      const std::string& dir = dirs[Pick(dirs.size())];
      p += (dir.empty() ? Segment() : dir) + "/" + Segment();
    } else {
      p += Segment();
    }
    if (Chance(20)) p += "/";
    if (Chance(3)) p += std::string(1, '\0') + Segment();  // git ends the pattern there
    if (Chance(5)) p += "  ";
    if (Chance(3)) p = "#" + p;
    return p;
  }

  std::string IgnoreFile(const std::vector<std::string>& dirs) {
    std::string text;
    const std::size_t lines = 1 + Pick(6);
    for (std::size_t i = 0; i < lines; ++i) text += Pattern(dirs) + (Chance(10) ? "\r\n" : "\n");
    if (Chance(10)) text += "\n";
    return text;
  }

private:
  std::mt19937_64 rng_;
};

TEST(TGitIgnoreDifferentialTest, CountsWhatGitLists) {
  std::string out;
  if (!Shell("git --version 2>/dev/null", out)) GTEST_SKIP() << "git is not installed";
  std::uint64_t seed = std::random_device{}();
  if (const char* fixed = std::getenv("NOLVEX_GITIGNORE_SEED")) seed = std::strtoull(fixed, nullptr, 10);
  int trees = 200;
  if (const char* count = std::getenv("NOLVEX_GITIGNORE_TREES")) trees = std::atoi(count);
  SCOPED_TRACE("seed " + std::to_string(seed) + " (NOLVEX_GITIGNORE_SEED repeats it)");
  TTreeMaker maker(seed);
  E2E::TTempTree home;  // an empty home: no user configuration applies
  const std::string env = GitEnv(home.Root());
  for (int t = 0; t < trees; ++t) {
    E2E::TTempTree tree;
    const std::string root = tree.Root();
    const std::vector<std::string> dirs = maker.MakeTree(tree.Root());
    for (const std::string& dir : dirs) {
      if (dir.empty() || maker.Chance(40))
        std::ofstream(tree.RootPath() / dir / ".gitignore") << maker.IgnoreFile(dirs);
    }
    const std::string cd = "cd " + Quoted(root) + " && " + env;
    ASSERT_TRUE(Shell(cd + "git init -q 2>/dev/null", out)) << "git init failed";
    if (maker.Chance(30)) std::ofstream(tree.RootPath() / ".git/info/exclude") << maker.IgnoreFile(dirs);
    // Sometimes a directory is a repository of its own, with its own exclude file.
    std::string nested;
    if (dirs.size() > 1 && maker.Chance(30)) {
      nested = dirs[1 + maker.Pick(dirs.size() - 1)];
      ASSERT_TRUE(Shell("cd " + Quoted(root + "/" + nested) + " && " + env + "git init -q 2>/dev/null", out));
      if (maker.Chance(50)) std::ofstream(tree.RootPath() / nested / ".git/info/exclude") << maker.IgnoreFile(dirs);
    }
    // Some files tracked, each by the repository it lies in, whatever the rules say.
    std::map<std::string, std::string> adds;  // by repository: "git add -f" arguments
    for (const auto& entry : fs::recursive_directory_iterator(tree.RootPath())) {
      const std::string rel = fs::relative(entry.path(), tree.RootPath()).generic_string();
      if (!entry.is_regular_file() || rel.find(".git/") != std::string::npos || !maker.Chance(15)) continue;
      const bool inNested = !nested.empty() && rel.starts_with(nested + "/");
      adds[inNested ? nested : ""] += " " + Quoted(inNested ? rel.substr(nested.size() + 1) : rel);
    }
    for (const auto& [repo, names] : adds) {
      ASSERT_TRUE(Shell("cd " + Quoted(repo.empty() ? root : root + "/" + repo) + " && " + env + "git add -f --" +
                            names + " 2>/dev/null",
                        out))
          << "git add failed";
    }
    const std::set<std::string> expected = GitKeeps(env, root, "");

    const E2E::TRunResult run = E2E::RunNolvex({"--gitignore", "-r=20", "*"}, tree.Root());
    const std::set<std::string> counted = CountedNames(run.Out, root);
    std::string ignoreFiles;
    for (const std::string& dir : dirs) {
      std::ifstream in(tree.RootPath() / dir / ".gitignore");
      if (in) ignoreFiles += "--- " + dir + "/.gitignore\n" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::ifstream exclude(tree.RootPath() / ".git/info/exclude");
    ignoreFiles += "--- .git/info/exclude\n" + std::string(std::istreambuf_iterator<char>(exclude), {});
    const std::string shown = ListingWithoutGitDirs(tree);
    ASSERT_EQ(counted, expected) << "tree " << t << "\n"
                                 << shown << ignoreFiles << "git lists:\n"
                                 << Joined(expected) << "nolvex counts:\n"
                                 << Joined(counted) << run.Out;
    const std::string& dir = dirs[maker.Pick(dirs.size())];
    // A mask below the root: the ignore files above its directory still hold. (The
    // search trims a mask, so a directory whose name ends in a space is left out here.)
    if (!dir.empty() && dir.find(" /") == std::string::npos && !dir.ends_with(' ')) {
      const std::set<std::string> below = GitKeepsBelow(env, root, dir);
      const E2E::TRunResult sub = E2E::RunNolvex({"--gitignore", "-r=20", dir + "/*"}, tree.Root());
      EXPECT_EQ(CountedNames(sub.Out, root), below) << "tree " << t << ", mask " << dir << "/*\n"
                                                    << shown << ignoreFiles << sub.Out;
    }
    if (t % 20 == 0) {
      // The tracked files through a NUL-separated list: exactly those, in git's order.
      ASSERT_TRUE(Shell(cd + "git ls-files -z | " + E2E::NolvexShellCommand() + " --files0-from=-", out));
      const std::set<std::string> listed = CountedNames(out, root);
      ASSERT_TRUE(Shell(cd + "git ls-files -z", out));
      EXPECT_EQ(listed, SplitNul(out)) << out;
    }
  }
}

// The outer work tree "w" of the boundary rows: its rules leave out *.c, its exclude file *.h.
void OuterWorkTree(const E2E::TTempTree& tree, const std::string& git) {
  for (const char* f : {"w/a.c", "w/a.h", "w/a.py", "w/sub/b.c", "w/sub/b.h", "w/sub/b.py"}) tree.File(f, "x\n");
  tree.File("w/.gitignore", "*.c\n");
  std::string out;
  ASSERT_TRUE(Shell("cd " + Quoted(tree.Path("w")) + " && " + git + "git init -q 2>/dev/null", out));
  tree.File("w/.git/info/exclude", "*.h\n");
}

// Runs a shell command in dir (relative to the tree) with git's environment.
void RunIn(const E2E::TTempTree& tree, const std::string& dir, const std::string& git, const std::string& command) {
  std::string out;
  ASSERT_TRUE(Shell("cd " + Quoted(tree.Path(dir)) + " && " + git + command + " >/dev/null 2>&1", out))
      << command << " in " << dir;
}

// Repository boundaries: where one work tree ends and another begins, as git decides it;
// each row's tree is checked from each of its start directories against git there.
TEST(TGitBoundaryTest, EachWorkTreeKeepsItsOwnRules) {
  std::string out;
  if (!Shell("git --version 2>/dev/null", out)) GTEST_SKIP() << "git is not installed";
  E2E::TTempTree home;
  const std::string env = GitEnv(home.Root());
  using TSetup = void (*)(const E2E::TTempTree& tree, const std::string& git);
  struct TRow {
    const char* Name;
    TSetup Setup;                     // builds the tree: OuterWorkTree, then the row's own
    std::vector<std::string> Starts;  // the masks' directories, relative to the tree
  };
  const TRow rows[] = {
      {"a nested repository: its own ignore files and exclude file, none of the outer ones",
       [](const E2E::TTempTree& tree, const std::string& git) {
         for (const char* f : {"w/sub/in/c.c", "w/sub/in/c.h", "w/sub/in/c.txt", "w/sub/in/c.md", "w/sub/in/d/e.c"})
           tree.File(f, "x\n");
         RunIn(tree, "w/sub/in", git, "git init -q");
         tree.File("w/sub/in/.gitignore", "*.txt\n");
         tree.File("w/sub/in/.git/info/exclude", "*.md\n");
       },
       {"w", "w/sub", "w/sub/in", "w/sub/in/d"}},
      {"an ignored nested repository is not entered from the outer one",
       [](const E2E::TTempTree& tree, const std::string& git) {
         tree.File("w/.gitignore", "*.c\nin/\n");
         tree.File("w/sub/in/c.py", "x\n");
         RunIn(tree, "w/sub/in", git, "git init -q");
       },
       {"w", "w/sub", "w/sub/in"}},
      {"an empty .git directory is no repository",
       [](const E2E::TTempTree& tree, const std::string&) { tree.Dir("w/sub/.git"); },
       {"w", "w/sub"}},
      {"a .git file of garbage is no repository",
       [](const E2E::TTempTree& tree, const std::string&) { tree.File("w/sub/.git", "garbage\n"); },
       {"w", "w/sub"}},
      {"a .git FIFO is no repository",
       [](const E2E::TTempTree& tree, const std::string&) { ASSERT_TRUE(tree.Fifo("w/sub/.git")); },
       {"w", "w/sub"}},
      {"a dangling .git link is no repository",
       [](const E2E::TTempTree& tree, const std::string&) { tree.Link("w/sub/.git", "nowhere"); },
       {"w", "w/sub"}},
      {"a gitdir line to nowhere is no repository",
       [](const E2E::TTempTree& tree, const std::string&) { tree.File("w/sub/.git", "gitdir: ../../nowhere\n"); },
       {"w", "w/sub"}},
      {"a gitdir line to a repository kept elsewhere is one",
       [](const E2E::TTempTree& tree, const std::string& git) {
         RunIn(tree, "w/sub", git, "git init -q --separate-git-dir=" + Quoted(tree.Path("store")));
         tree.File("store/info/exclude", "*.py\n");
       },
       {"w", "w/sub"}},
      {"a linked worktree: the exclude file of the common directory, its own index",
       [](const E2E::TTempTree& tree, const std::string& git) {
         RunIn(tree, "w", git, "git add -f a.c sub/b.h && git commit -q -m c && git worktree add -q ../linked");
         for (const char* f : {"linked/x.h", "linked/x.py", "linked/x.c", "linked/y/z.h"}) tree.File(f, "x\n");
         tree.File("w/.git/worktrees/linked/info/exclude", "*.py\n");  // git reads the common one only
       },
       {"w", "linked", "linked/y", "linked/sub"}},
      {"a NUL byte ends a pattern",
       [](const E2E::TTempTree& tree, const std::string&) { tree.File("w/.gitignore", std::string("*.py\0*.c\n", 9)); },
       {"w", "w/sub"}},
      {"tracked files are kept whatever the rules; an ignored directory keeps only them",
       [](const E2E::TTempTree& tree, const std::string& git) {
         for (const char* f : {"w/build/t.c", "w/build/u.py", "w/build/deep/v.py", "w/build/deep/w.py", "w/x/y/z.py"})
           tree.File(f, "x\n");
         tree.File("w/.gitignore", "*.c\nbuild/\nx/\n");
         RunIn(tree, "w", git, "git add -f a.c a.h build/t.c build/deep/v.py");
       },
       {"w", "w/build", "w/build/deep", "w/x"}},
      {"a tracked nested repository inside an ignored directory",
       [](const E2E::TTempTree& tree, const std::string& git) {
         tree.File("w/.gitignore", "*.c\nvendor/\n");
         for (const char* f : {"w/vendor/v.py", "w/vendor/lib/l.c", "w/vendor/lib/l.py"}) tree.File(f, "x\n");
         RunIn(tree, "w/vendor/lib", git, "git init -q && git add l.py && git commit -q -m l");
         RunIn(tree, "w", git, "git add -f vendor/lib");
       },
       {"w", "w/vendor", "w/vendor/lib"}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    E2E::TTempTree tree;
    OuterWorkTree(tree, env);
    row.Setup(tree, env);
    if (::testing::Test::HasFatalFailure()) return;
    for (const std::string& start : row.Starts) {
      const std::set<std::string> expected = GitKeepsBelow(env, tree.Root(), start);
      const E2E::TRunResult run = E2E::RunNolvex({"--gitignore", "-r=20", start + "/*"}, tree.Root());
      const std::set<std::string> counted = CountedNames(run.Out, tree.Root());
      EXPECT_EQ(counted, expected) << "from " << start << "\n"
                                   << ListingWithoutGitDirs(tree) << "git keeps:\n"
                                   << Joined(expected) << "nolvex counts:\n"
                                   << Joined(counted) << run.Out;
    }
  }
}

}  // namespace
