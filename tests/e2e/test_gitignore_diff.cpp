// Differential test against git itself: on random trees with random ignore files, the
// files "nolvex --gitignore" counts are exactly those "git ls-files" lists after
// "git add -A" in a fresh repository (no user or system configuration). A new seed each
// run, printed on failure; NOLVEX_GITIGNORE_SEED repeats one, NOLVEX_GITIGNORE_TREES sets
// how many trees (default 200).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return false;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return pclose(pipe.release()) == 0;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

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
    const std::size_t colon = out.find(": ", pos);
    const std::size_t end = out.find('\n', colon);
    std::string name = out.substr(colon + 2, end - colon - 2);
    if (name.starts_with(root + "/")) name = name.substr(root.size() + 1);
    names.insert(name);
    pos = end;
  }
  return names;
}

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

  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  // Files and directories below root; returns the directories (relative, "" for root).
  std::vector<std::string> MakeTree(const fs::path& root) {
    std::vector<std::string> dirs{""};
    for (std::size_t i = 0; i < dirs.size() && dirs.size() < 10; ++i) {
      const int depth = dirs[i].empty() ? 0 : static_cast<int>(std::count(dirs[i].begin(), dirs[i].end(), '/')) + 1;
      const std::size_t entries = 1 + Pick(5);
      for (std::size_t k = 0; k < entries; ++k) {
        const std::string name = Names[Pick(Names.size())];
        const fs::path path = root / dirs[i] / name;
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
  const std::string env =
      "HOME=" + Quoted(home.Root()) + " XDG_CONFIG_HOME= GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null ";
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
    ASSERT_TRUE(Shell(cd + "git add -A 2>/dev/null && " + env + "git ls-files -z", out)) << "git add failed";
    const std::set<std::string> expected = SplitNul(out);

    const E2E::TRunResult run = E2E::RunNolvex({"--gitignore", "-r=20", "*"}, tree.Root());
    const std::set<std::string> counted = CountedNames(run.Out, root);
    std::string ignoreFiles;
    for (const std::string& dir : dirs) {
      std::ifstream in(tree.RootPath() / dir / ".gitignore");
      if (in) ignoreFiles += "--- " + dir + "/.gitignore\n" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::ifstream exclude(tree.RootPath() / ".git/info/exclude");
    ignoreFiles += "--- .git/info/exclude\n" + std::string(std::istreambuf_iterator<char>(exclude), {});
    const std::string listing = tree.Listing();
    std::string shown;  // the listing without git's own files
    for (std::size_t pos = 0; pos < listing.size();) {
      const std::size_t end = std::min(listing.find('\n', pos), listing.size());
      const std::string line = listing.substr(pos, end - pos);
      if (!line.starts_with("  .git/")) shown += line + "\n";
      pos = end + 1;
    }
    ASSERT_EQ(counted, expected) << "tree " << t << "\n"
                                 << shown << ignoreFiles << "git lists:\n"
                                 << Joined(expected) << "nolvex counts:\n"
                                 << Joined(counted) << run.Out;
    const std::string& dir = dirs[maker.Pick(dirs.size())];
    // A mask below the root: the ignore files above its directory still hold. (The
    // search trims a mask, so a directory whose name ends in a space is left out here.)
    if (!dir.empty() && dir.find(" /") == std::string::npos && !dir.ends_with(' ')) {
      std::set<std::string> below;
      for (const std::string& name : expected) {
        if (name.starts_with(dir + "/")) below.insert(name);
      }
      const E2E::TRunResult sub = E2E::RunNolvex({"--gitignore", "-r=20", dir + "/*"}, tree.Root());
      EXPECT_EQ(CountedNames(sub.Out, root), below) << "tree " << t << ", mask " << dir << "/*\n"
                                                    << shown << ignoreFiles << sub.Out;
    }
    if (t % 20 == 0) {
      // The tracked files through a NUL-separated list: exactly those, in git's order.
      ASSERT_TRUE(Shell(cd + "git ls-files -z | " + E2E::NolvexShellCommand() + " --files0-from=-", out));
      std::set<std::string> listed;
      for (const std::string& name : CountedNames(out, root)) listed.insert(name);
      EXPECT_EQ(listed, expected) << out;
    }
  }
}

}  // namespace
