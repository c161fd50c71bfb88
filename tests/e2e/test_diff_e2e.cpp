// End-to-end: --diff=DIR. Random pairs of trees (files of several languages; lines inserted,
// deleted, changed and moved; files added, removed and made empty; no final line end; CR LF
// files; a binary file) are compared with git's minimal diff of the same two directories:
// every file's status, and its added + modified and removed + modified against the insertions
// and deletions of `git diff --no-index --minimal --numstat` (with --no-renames: files pair
// by path only). With -l, each file's code, comment and blank sums must give each side's own
// -l counts, and the summary must be the sum of the files. The seed is printed on a failure.
// The text, json and csv forms of a small pair are checked byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace {

using E2E::RunNolvex;
using E2E::TRunResult;
using E2E::TTempTree;
using namespace std::string_literals;

// Binary mode keeps CR LF as written. A file that cannot be opened gives an empty text.
std::string ReadText(const std::string& path) {
  std::ifstream in(TestSupport::FsPath(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Same, modified, added, removed.
struct TFour {
  // The old side of a pair has S + M + R lines and the new side S + M + A: a modified line stands
  // once on each side, an added or removed one on a single side.
  long long S = 0, M = 0, A = 0, R = 0;
  friend bool operator==(const TFour&, const TFour&) = default;
};

// Reads the four counts stored under key, in the fixed order the pattern spells out:
// "lines":{"same":3,"modified":1,"added":1,"removed":0} gives {3, 1, 1, 0}. A missing key gives -1
// in each place, which no real count equals, so the comparison that follows fails instead of
// passing on zeros.
TFour FourOf(const std::string& object, const std::string& key) {
  const std::regex pattern("\"" + key +
                           "\":\\{\"same\":(\\d+),\"modified\":(\\d+),\"added\":(\\d+),\"removed\":(\\d+)\\}");
  std::smatch m;
  if (!std::regex_search(object, m, pattern)) return {-1, -1, -1, -1};
  return {std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4])};
}

// Takes the characters up to the next double quote and undoes no JSON escapes, so it suits plain
// names and status words. An absent key gives an empty string.
std::string TextOf(const std::string& object, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(object, m, std::regex("\"" + key + "\":\"([^\"]*)\""))) return "";
  return m[1];
}

// The digits must follow the colon directly, so this reads the plain numbers of the -l output; a
// key whose value is an object, as in the diff output, gives -1 like a missing one.
long long NumberOf(const std::string& object, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(object, m, std::regex("\"" + key + "\":(\\d+)"))) return -1;
  return std::stoll(m[1]);
}

// Relies on the output having one object per line with "type" as its first key. The closing quote
// is part of the search, so "file" does not pick up longer type names that start alike.
std::vector<std::string> ObjectsOf(const std::string& out, const std::string& type) {
  std::vector<std::string> objects;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("{\"type\":\"" + type + "\"") == 0) objects.push_back(line);
  }
  return objects;
}

// Lines of several languages: code, comments, blanks and lines that repeat.
const std::vector<std::vector<std::string>> Pools = {
    {"int a = 1;", "}", "{", "  return 0;", "// note", "/* block", "   still */", "", "x++; // why", "#include <x>"},
    {"def f():", "    return 1", "# note", "", "    \"\"\"doc", "    line\"\"\"", "x = 2", "pass"},
    {"echo hi", "# comment", "", "fi", "if true; then", "exit 0"},
};
// Indexed together with Pools: a language's extension must stand at the same place as its pool.
const char* const Extensions[] = {".c", ".py", ".sh"};

// Puts end between the lines and, with finalEnd, after the last one: {"a", "b"} with "\n" gives
// "a\nb\n" or "a\nb". No lines give an empty text whatever finalEnd says.
std::string Joined(const std::vector<std::string>& lines, const char* end, bool finalEnd) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() || finalEnd ? end : "");
  return text;
}

// About two lines in three come from the pool and the rest are "v0;" to "v49;". Both sources are
// small, so lines repeat and a diff has several ways to match them.
std::vector<std::string> RandomLines(std::mt19937& random, const std::vector<std::string>& pool, unsigned count) {
  std::vector<std::string> lines;
  for (unsigned i = 0; i < count; ++i)
    lines.push_back(random() % 3 ? pool[random() % pool.size()] : "v" + std::to_string(random() % 50) + ";");
  return lines;
}

// Takes lines by value, so the caller's old version stays as it is and can be compared with the
// result.
std::vector<std::string> Edited(std::vector<std::string> lines, std::mt19937& random,
                                const std::vector<std::string>& pool) {
  // One to eight edits; some may change nothing, as when an erase falls on the end position.
  for (auto edits = 1 + random() % 8; edits-- > 0;) {
    // May equal the size, which lets an insertion append; the other edits therefore check the
    // bound first. The test for empty lines spares a draw, and so belongs to the sequence a seed
    // gives.
    const std::size_t at = lines.empty() ? 0 : random() % (lines.size() + 1);
    // Makes the iterator anew from an index for each use, since an insert or erase invalidates
    // earlier ones.
    const auto place = [&](std::size_t i) { return lines.begin() + static_cast<std::ptrdiff_t>(i); };
    switch (random() % 4) {
      case 0:
        lines.insert(place(at), RandomLines(random, pool, 1 + random() % 3)[0]);
        break;
      case 1:
        if (at < lines.size()) lines.erase(place(at));
        break;
      case 2:
        if (at < lines.size()) lines[at] = RandomLines(random, pool, 1)[0];
        break;
      default:  // a block moved
        // Moves three lines, and only where at least one more follows them. They are copied out
        // before the erase, and the new place is drawn from the shortened list, so it can be the
        // old one again.
        if (at + 3 < lines.size()) {
          const std::vector<std::string> block(place(at), place(at + 3));
          lines.erase(place(at), place(at + 3));
          lines.insert(place(random() % (lines.size() + 1)), block.begin(), block.end());
        }
    }
  }
  return lines;
}

// Writes a random old tree and its edited new tree below root/old and root/new.
void MakePair(const TTempTree& tree, std::mt19937& random) {
  // 6 to 15 files, enough for the CR LF and missing line end cases below, which go by file number.
  const unsigned files = 6 + random() % 10;
  for (unsigned f = 0; f < files; ++f) {
    const unsigned language = random() % Pools.size();
    const std::string rel = (random() % 2 ? "sub/" : "") + std::string("f") + std::to_string(f) + Extensions[language];
    // 0 to 39 lines, so an old file can be empty as well.
    const std::vector<std::string> old = RandomLines(random, Pools[language], random() % 40);
    // Files 1, 6 and 11 use CR LF; files 3 and 10 lack the final line end. Both sides of a pair
    // share the line end style, so no difference comes from that alone.
    const char* end = f % 5 == 1 ? "\r\n" : "\n";
    const bool finalEnd = f % 7 != 3;
    tree.File("old/" + rel, Joined(old, end, finalEnd));
    // The old file is already written, so writing nothing here makes the file a removed one. Two
    // draws in six reach the default and get edited lines. An outcome can still be "same" in
    // effect: an empty old file made empty, or with its final line end toggled, does not change.
    switch (random() % 6) {
      case 0:
        tree.File("new/" + rel, Joined(old, end, finalEnd));
        break;  // same
      case 1:
        break;  // removed
      case 2:
        tree.File("new/" + rel, "");
        break;  // made empty
      case 3:
        tree.File("new/" + rel, Joined(old, end, !finalEnd));
        break;  // the final line end toggled
      default:
        tree.File("new/" + rel, Joined(Edited(old, random, Pools[language]), end, finalEnd));
    }
  }
  // Up to two files that exist only in the new tree. Their names start with "n" and the paired
  // ones with "f", so they cannot meet.
  for (unsigned f = 0, added = random() % 3; f < added; ++f)
    tree.File("new/sub/n" + std::to_string(f) + ".c",
              Joined(RandomLines(random, Pools[0], 1 + random() % 9), "\n", true));
  // The explicit length of 10 is needed because the text starts with a null byte, where a plain
  // literal would end. The two versions differ in one byte, so every pair of trees has at least
  // one modified file.
  tree.File("old/data.bin", std::string("\0\1abc\nxyz\n", 10));
  tree.File("new/data.bin", std::string("\0\1abc\nxyw\n", 10));
}

// git's counts by path below the roots: insertions and deletions, -1 for a binary file.
struct TGitFile {
  // Holds "modified", "added" or "removed", the same words as nolvex's status, so the two can be
  // compared directly.
  std::string Status;
  long long Insertions = 0, Deletions = 0;
};

// Runs git over the two trees and turns its table into a map keyed by the path below old or new.
// Files that git finds equal are not in the map, which the caller uses to check the "same" status.
std::map<std::string, TGitFile> GitNumstat(const TTempTree& tree) {
  const std::string out = tree.Path("git.out");
  // The output goes to the root, beside old and new, so it does not become part of what is
  // compared. Without quotepath=off git would escape unusual bytes in paths.
  const std::string command = "cd \"" + tree.Root() +
                              "\" && git -c core.quotepath=off diff --no-index --minimal --numstat --no-renames "
                              "old new > git.out 2> git.err";
  std::system(command.c_str());  // exit 1 when the trees differ
  std::map<std::string, TGitFile> files;
  std::istringstream lines(ReadText(out));
  // Insertions, deletions and path, separated by tabs; git prints "-" for both counts of a binary
  // file, stored as -1 below.
  const std::regex row("(-|\\d+)\t(-|\\d+)\t(.*)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    const std::string path = m[3];
    TGitFile file{"modified", m[1] == "-" ? -1 : std::stoll(m[1]), m[2] == "-" ? -1 : std::stoll(m[2])};
    std::smatch p;
    std::string rel;
    // git shortens a pair's path to its common part, as in "{old => new}/sub/f0.c", and puts
    // /dev/null in place of a side that does not exist. Each shape leaves the same relative path,
    // here "sub/f0.c".
    if (std::regex_match(path, p, std::regex("\\{old => new\\}/(.*)"))) {
      rel = p[1];
    } else if (std::regex_match(path, p, std::regex("/dev/null => new/(.*)"))) {
      rel = p[1], file.Status = "added";
    } else if (std::regex_match(path, p, std::regex("old/(.*) => /dev/null"))) {
      rel = p[1], file.Status = "removed";
    }
    // A path of none of these shapes lands under the empty key, where the final size check of
    // RandomTreesAgreeWithGit shows it as a file not found.
    files[rel] = file;
  }
  return files;
}

// The -l counts of each file of a side, by path below it.
std::map<std::string, std::vector<long long>> SideCounts(const std::string& dir) {
  // Runs inside the side's own directory, without --diff, so these counts do not depend on the
  // code that compares.
  const TRunResult r = RunNolvex({"*", "-r", "-l", "--format=json"}, dir);
  std::map<std::string, std::vector<long long>> counts;
  for (const std::string& file : ObjectsOf(r.Out, "file")) {
    // Names are printed with dir in front; the extra 1 drops the slash. The order lines, code,
    // comments, blanks must stay that of parts in RandomTreesAgreeWithGit, which compares by
    // index.
    counts[TextOf(file, "name").substr(dir.size() + 1)] = {NumberOf(file, "lines"), NumberOf(file, "code"),
                                                           NumberOf(file, "comments"), NumberOf(file, "blanks")};
  }
  return counts;
}

class TDiffE2ETest : public testing::Test {
protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a machine without git reports skipped
    // tests and not failures.
    if (std::system("git --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "git cannot be run";
  }
};

// Checks each random pair three ways: against git's counts, against the separate -l counts of both
// sides, and against nolvex's own summary.
TEST_F(TDiffE2ETest, RandomTreesAgreeWithGit) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TTempTree tree;
    // The standard fixes the sequence mt19937 gives for a seed, so the seed in a failure message
    // is enough to build the same trees again.
    std::mt19937 random(seed);
    MakePair(tree, random);
    const std::string newDir = tree.Path("new"), oldDir = tree.Path("old");
    // Run from the new tree, so the base is given relative to it and "*" selects files there.
    const TRunResult r = RunNolvex({"*", "-r", "--diff=../old", "--format=json", "-l"}, newDir);
    ASSERT_EQ(r.ExitCode, 0) << E2E::Trace(r, &tree);
    const std::map<std::string, TGitFile> git = GitNumstat(tree);
    const auto oldCounts = SideCounts(oldDir), newCounts = SideCounts(newDir);
    TFour files, lines, code, comments, blanks;
    // Counts the files that nolvex and git both report as different.
    std::size_t changed = 0;
    for (const std::string& file : ObjectsOf(r.Out, "diff_file")) {
      SCOPED_TRACE(file);
      const std::string status = TextOf(file, "status"), name = TextOf(file, "name");
      // A removed file exists only on the old side and is named below it; any other is named below
      // the new side. Cutting the matching root gives the key used by all three maps.
      const std::string rel = name.substr((status == "removed" ? oldDir : newDir).size() + 1);
      const TFour l = FourOf(file, "lines"), c = FourOf(file, "code"), m = FourOf(file, "comments"),
                  b = FourOf(file, "blanks");
      // Every count of each side is the -l count of that side's file (0 where it has none).
      const std::vector<long long> none(4, 0);
      // References into the const maps or to none, which live as long as this pass of the loop.
      const auto& was = oldCounts.count(rel) ? oldCounts.at(rel) : none;
      const auto& is = newCounts.count(rel) ? newCounts.at(rel) : none;
      const TFour parts[] = {l, c, m, b};
      for (std::size_t k = 0; k < 4; ++k) {
        // The old side: a line that was kept, modified or removed was there before. The next check
        // does the same for the new side with added lines.
        EXPECT_EQ(parts[k].S + parts[k].M + parts[k].R, was[k]) << "part " << k;
        EXPECT_EQ(parts[k].S + parts[k].M + parts[k].A, is[k]) << "part " << k;
      }
      const auto found = git.find(rel);
      if (status == "same") {
        // git lists differences only, so a file called "same" must be absent from its table.
        EXPECT_EQ(found, git.end()) << "git sees a change";
        EXPECT_EQ(l.M + l.A + l.R, 0);
      } else if (found == git.end()) {
        // git leaves out an empty file that is only on one side.
        EXPECT_TRUE(status != "modified" && l.S + l.M + l.A + l.R == 0);
      } else {
        ++changed;
        EXPECT_EQ(found->second.Status, status);
        if (found->second.Insertions >= 0) {  // git counts no lines of a binary file
          // git knows no modified lines: it counts each as one deletion and one insertion. With 1
          // modified and 1 added line it reports 2 insertions and 1 deletion.
          EXPECT_EQ(l.A + l.M, found->second.Insertions);
          EXPECT_EQ(l.R + l.M, found->second.Deletions);
        }
      }
      // Each comparison adds 1 or 0, so exactly the counter of the file's status grows.
      files.S += status == "same", files.M += status == "modified", files.A += status == "added",
          files.R += status == "removed";
      // Pairs each running total with this file's part, to be compared with the summary after the
      // loop.
      for (auto [sum, part] : {std::pair{&lines, l}, {&code, c}, {&comments, m}, {&blanks, b}}) {
        sum->S += part.S, sum->M += part.M, sum->A += part.A, sum->R += part.R;
      }
    }
    // The loop above starts from nolvex's files, so it cannot notice one that only git lists;
    // comparing the numbers does.
    EXPECT_EQ(changed, git.size()) << "a file git reports is missing";
    const std::vector<std::string> summary = ObjectsOf(r.Out, "diff_summary");
    // An ASSERT, since summary[0] below needs the element to exist.
    ASSERT_EQ(summary.size(), 1u) << r.Out;
    EXPECT_EQ(FourOf(summary[0], "files"), files);
    EXPECT_EQ(FourOf(summary[0], "lines"), lines);
    EXPECT_EQ(FourOf(summary[0], "code"), code);
    EXPECT_EQ(FourOf(summary[0], "comments"), comments);
    EXPECT_EQ(FourOf(summary[0], "blanks"), blanks);
    // The EXPECT checks do not leave the loop, so the first failing seed stops here, after adding
    // both tools' full output to the message.
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed << "\n" << r.Out << "\ngit:\n" << ReadText(tree.Path("git.out"));
      return;
    }
  }
}

// The base as a revision gives what the same base as a directory gives: the old tree is
// committed, the new one written over it in the work tree.
TEST_F(TDiffE2ETest, RevisionFormEqualsDirectoryForm) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TTempTree tree;
    std::mt19937 random(seed);
    MakePair(tree, random);
    // The steps are joined with &&, so the assertion below sees a failure of any. The name and
    // address given with -c let the commit work without a git configuration. The work tree is
    // emptied except for .git before the new tree is copied in; otherwise files that the new tree
    // lacks would stay and not count as removed.
    const std::string script = "cd \"" + tree.Root() +
                               "\" && git init -q repo && cp -R old/. repo/ && cd repo && "
                               "git add -A && git -c user.name=n -c user.email=e commit -qm old && "
                               "find . -mindepth 1 -maxdepth 1 ! -name .git -exec rm -rf {} + && cp -R ../new/. . ";
    ASSERT_EQ(std::system(script.c_str()), 0);
    const std::string repo = tree.Path("repo");
    // Shared by both runs, so only the base differs. The repository's own .git files are in
    // neither tree and must stay out of the comparison.
    const std::vector<std::string> common = {"*", "-r", "--exclude-dir=.git", "--format=json", "-l"};
    // Removed files are named after the base, as "HEAD:f0.c" or by the old directory's path. Both
    // prefixes become <base>/ so that the outputs can be compared as whole texts.
    auto run = [&](const std::string& base, const std::string& removedPrefix) {
      std::vector<std::string> args = common;
      args.push_back("--diff=" + base);
      const TRunResult r = RunNolvex(args, repo);
      // An EXPECT, since an ASSERT returns without a value and cannot stand in a lambda that
      // returns one.
      EXPECT_EQ(r.ExitCode, 0) << E2E::Trace(r, &tree);
      std::string out = r.Out;
      // The search goes on from the replaced place; the new text holds no double quote, with which
      // the prefixes start, so it is not matched again.
      for (std::size_t at = 0; (at = out.find(removedPrefix, at)) != std::string::npos;)
        out.replace(at, removedPrefix.size(), "<base>/");
      return out;
    };
    // HEAD is the commit of the old tree, while the work tree already holds the new one.
    const std::string byRevision = run("HEAD", "\"HEAD:"), byDirectory = run("../old", "\"" + tree.Path("old") + "/");
    if (seed == 1) {  // "git:" names a revision even where a directory of that name exists
      // The directory makes the name ambiguous; the run must still end with the unknown revision.
      tree.Dir("repo/nosuch");
      const TRunResult unknown = RunNolvex({"*", "--diff=git:nosuch"}, repo);
      EXPECT_EQ(unknown.ExitCode, 1);
      EXPECT_EQ(unknown.Out, "TRevisionError: Unknown revision \"nosuch\"\n");
    }
    EXPECT_EQ(byRevision, byDirectory);
    // Two empty outputs would be equal too, so this and the next check make sure there was
    // something to compare.
    EXPECT_EQ(ObjectsOf(byRevision, "diff_summary").size(), 1u);
    EXPECT_FALSE(ObjectsOf(byRevision, "diff_file").empty());
    if (HasFailure()) return;
  }
}

// --rev with a revision base compares two revisions: what the directory form gives on the
// same two trees, whatever the work tree holds by then.
TEST_F(TDiffE2ETest, TwoRevisionsEqualTheDirectoryForm) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TTempTree tree;
    // Seeds 101 to 104 lie outside those of the other random tests, so this one gets trees of its
    // own.
    std::mt19937 random(seed + 100);
    MakePair(tree, random);
    // Commits the old tree and then the new one, so that HEAD~1 and HEAD are the two sides. The
    // second commit has something to record for each seed, because data.bin differs in every pair.
    const std::string script = "cd \"" + tree.Root() +
                               "\" && git init -q repo && cp -R old/. repo/ && cd repo && "
                               "git add -A && git -c user.name=n -c user.email=e commit -qm old && "
                               "find . -mindepth 1 -maxdepth 1 ! -name .git -exec rm -rf {} + && cp -R ../new/. . && "
                               "git add -A && git -c user.name=n -c user.email=e commit -qm new";
    ASSERT_EQ(std::system(script.c_str()), 0);
    const std::string repo = tree.Path("repo");
    // Takes args by value and appends the common options, so each call lists only what selects the
    // two sides.
    auto run = [&](std::vector<std::string> args, const std::string& newPrefix, const std::string& oldPrefix) {
      for (const char* arg : {"*", "-r", "--exclude-dir=.git", "--format=json", "-l"}) args.push_back(arg);
      const TRunResult r = RunNolvex(args, repo);
      EXPECT_EQ(r.ExitCode, 0) << E2E::Trace(r, &tree);
      std::string out = r.Out;
      // Here files of the new side carry a prefix of their own too, the work tree's path or
      // "HEAD:", so both prefixes are replaced, each by its own tag.
      for (const auto& [prefix, tag] : {std::pair{oldPrefix, "\"<old>/"}, std::pair{newPrefix, "\"<new>/"}}) {
        for (std::size_t at = 0; (at = out.find(prefix, at)) != std::string::npos;) out.replace(at, prefix.size(), tag);
      }
      return out;
    };
    // Must run before dirty.txt is written: this form reads the work tree and would list that file
    // as added.
    const std::string byDirectory = run({"--diff=../old"}, "\"" + repo + "/", "\"" + tree.Path("old") + "/");
    tree.File("repo/dirty.txt", "not in any revision\n");
    // The stray file is on disk now, so equal outputs show that the new side came from the commit
    // and not from the work tree.
    const std::string byRevisions = run({"--rev=HEAD", "--diff=HEAD~1"}, "\"HEAD:", "\"HEAD~1:");
    EXPECT_EQ(byRevisions, byDirectory);
    EXPECT_FALSE(ObjectsOf(byRevisions, "diff_file").empty());
    if (HasFailure()) return;
  }
}

// A blob too big to be read ahead with its batch is read when its file is diffed.
TEST_F(TDiffE2ETest, BigBlobsAreReadWhenOpened) {
  TTempTree tree;
  std::string text;
  // 200000 numbered lines make about 2.3 MB, against the two bytes of small.txt.
  for (int i = 0; i < 200000; ++i) text += "line " + std::to_string(i) + "\n";
  tree.File("repo/big.txt", text);
  tree.File("repo/small.txt", "a\n");
  const std::string script = "cd \"" + tree.Path("repo") +
                             "\" && git init -q && git add -A && "
                             "git -c user.name=n -c user.email=e commit -qm big";
  ASSERT_EQ(std::system(script.c_str()), 0);
  tree.File("repo/big.txt", text.replace(0, 6, "line X"));
  const TRunResult r = RunNolvex({"*.txt", "--diff=HEAD", "--format=csv"}, tree.Path("repo"));
  EXPECT_EQ(r.ExitCode, 0) << E2E::Trace(r);
  EXPECT_EQ(r.Out, "name,status,same,modified,added,removed,approximate\r\n" + tree.Path("repo") +
                       "/big.txt,modified,199999,1,0,0,0\r\n" + tree.Path("repo") + "/small.txt,same,1,0,0,0,0\r\n");
}

// One pair of each status; the three forms, byte for byte.
//   old/a.c  "int a;\n// c\n\nint b;\n"      new/a.c  "int a;\n// c\n\nint c;\nint d;\n"
//   old/s/y.txt = new/s/y.txt "same\n"         old/gone.txt "x\ny\n"     new/new.py "# n\nx = 1\n"
class TDiffFormsTest : public testing::Test {
protected:
  // The expected results are fixed texts, so unlike TDiffE2ETest this fixture does not look for
  // git.
  void SetUp() override {
    tree_.File("old/a.c", "int a;\n// c\n\nint b;\n");
    tree_.File("new/a.c", "int a;\n// c\n\nint c;\nint d;\n");
    tree_.File("old/s/y.txt", "same\n");
    tree_.File("new/s/y.txt", "same\n");
    tree_.File("old/gone.txt", "x\ny\n");
    tree_.File("new/new.py", "# n\nx = 1\n");
  }
  // Runs in the new tree and expects success with nothing on standard error. The temporary paths,
  // which differ from run to run, become %N% for new and %O% for old, so the expected texts can be
  // literals.
  std::string Run(const std::vector<std::string>& args) {
    const TRunResult r = RunNolvex(args, tree_.Path("new"));
    EXPECT_EQ(r.ExitCode, 0) << E2E::Trace(r, &tree_);
    EXPECT_EQ(r.Err, "");
    std::string out = r.Out;
    for (const std::string& dir : {tree_.Path("new"), tree_.Path("old")}) {
      const std::string tag = dir == tree_.Path("new") ? "%N%" : "%O%";
      for (std::size_t at = 0; (at = out.find(dir, at)) != std::string::npos;) out.replace(at, dir.size(), tag);
    }
    return out;
  }
  TTempTree tree_;
};

TEST_F(TDiffFormsTest, Text) {
  // In a.c "int b;" became "int c;" and "int d;" is new: 3 same, 1 modified, 1 added. Files of the
  // new side come in path order, then the removed one. The table adds up lines by their own
  // status, so its 4 same lines are 3 of a.c and 1 of y.txt, though only one file is the same.
  EXPECT_EQ(Run({"*.*", "-r", "--diff=../old"}),
            "modified %N%/a.c: lines 3 same, 1 modified, 1 added, 0 removed\n"
            "added    %N%/new.py: lines 0 same, 0 modified, 2 added, 0 removed\n"
            "same     %N%/s/y.txt: lines 1 same, 0 modified, 0 added, 0 removed\n"
            "removed  %O%/gone.txt: lines 0 same, 0 modified, 0 added, 2 removed\n"
            "\n"
            "Status           Files      Lines\n"
            "same                 1          4\n"
            "modified             1          1\n"
            "added                1          3\n"
            "removed              1          2\n");
  // The Files column goes by the status of the file, the others by that of the line: C has no file
  // that is the same, yet 3 such lines, one each of code, comment and blank. Each row's lines are
  // the sum of its last three columns, and the lines of the .txt files count as code.
  EXPECT_EQ(Run({"*.*", "-r", "--diff=../old", "-s", "-l"}),
            "Language         Status    Files      Lines       Code   Comments     Blanks\n"
            "C                same          0          3          1          1          1\n"
            "                 modified      1          1          1          0          0\n"
            "                 added         0          1          1          0          0\n"
            "                 removed       0          0          0          0          0\n"
            "Python           same          0          0          0          0          0\n"
            "                 modified      0          0          0          0          0\n"
            "                 added         1          2          1          1          0\n"
            "                 removed       0          0          0          0          0\n"
            "Text             same          1          1          1          0          0\n"
            "                 modified      0          0          0          0          0\n"
            "                 added         0          0          0          0          0\n"
            "                 removed       1          2          2          0          0\n"
            "Total            same          1          4          2          1          1\n"
            "                 modified      1          1          1          0          0\n"
            "                 added         1          3          2          1          0\n"
            "                 removed       1          2          2          0          0\n");
}

TEST_F(TDiffFormsTest, JsonAndCsv) {
  // With a single pair the language and the summary repeat the file's counts; they add the counts
  // of files by status, and the summary also those of approximate results and errors.
  EXPECT_EQ(Run({"a.c", "--diff=../old", "--format=json", "-l"}),
            "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
            "{\"type\":\"diff_file\",\"name\":\"%N%/a.c\",\"status\":\"modified\",\"language\":\"C\","
            "\"lines\":{\"same\":3,\"modified\":1,\"added\":1,\"removed\":0},"
            "\"code\":{\"same\":1,\"modified\":1,\"added\":1,\"removed\":0},"
            "\"comments\":{\"same\":1,\"modified\":0,\"added\":0,\"removed\":0},"
            "\"blanks\":{\"same\":1,\"modified\":0,\"added\":0,\"removed\":0}}\n"
            "{\"type\":\"diff_language\",\"language\":\"C\","
            "\"files\":{\"same\":0,\"modified\":1,\"added\":0,\"removed\":0},"
            "\"lines\":{\"same\":3,\"modified\":1,\"added\":1,\"removed\":0},"
            "\"code\":{\"same\":1,\"modified\":1,\"added\":1,\"removed\":0},"
            "\"comments\":{\"same\":1,\"modified\":0,\"added\":0,\"removed\":0},"
            "\"blanks\":{\"same\":1,\"modified\":0,\"added\":0,\"removed\":0}}\n"
            "{\"type\":\"diff_summary\",\"files\":{\"same\":0,\"modified\":1,\"added\":0,\"removed\":0},"
            "\"lines\":{\"same\":3,\"modified\":1,\"added\":1,\"removed\":0},"
            "\"code\":{\"same\":1,\"modified\":1,\"added\":1,\"removed\":0},"
            "\"comments\":{\"same\":1,\"modified\":0,\"added\":0,\"removed\":0},"
            "\"blanks\":{\"same\":1,\"modified\":0,\"added\":0,\"removed\":0},\"approximate\":0,\"errors\":0}\n");
  // Without -r the file in the subdirectory is listed too; the -r=0 run below leaves it out.
  EXPECT_EQ(Run({"*.*", "--diff=../old", "--format=csv"}),
            "name,status,same,modified,added,removed,approximate\r\n"
            "%N%/a.c,modified,3,1,1,0,0\r\n"
            "%N%/new.py,added,0,0,2,0,0\r\n"
            "%N%/s/y.txt,same,1,0,0,0,0\r\n"
            "%O%/gone.txt,removed,0,0,0,2,0\r\n");
  // The summary row has an empty name and status. Its 3 same lines are those of a.c alone, since
  // y.txt with its 1 line is below a subdirectory.
  EXPECT_EQ(Run({"*.*", "-r=0", "--diff=../old", "--format=csv", "-s"}),
            "name,status,same,modified,added,removed,approximate\r\n"
            ",,3,1,3,2,0\r\n");
}

// With -l, a Binary pair is diffed by lines only; --lang-map gives both sides of a pair its
// language, a removed file's too (without it, "# a" is C code).
TEST_F(TDiffFormsTest, BinaryPairsAndTheLanguageMap) {
  // The s suffix makes a std::string with its full length; as a plain literal the text would end
  // at the null byte.
  tree_.File("old/bin.dat", "a\0\nb\n\n"s);
  tree_.File("new/bin.dat", "a\0\nc\n\n"s);
  tree_.File("old/m.h", "# a\nx = 1\n");
  tree_.File("new/m.h", "# b\nx = 1\n");
  tree_.File("old/gone.h", "# g\n");
  // Three lines, of which the second differs: 2 same and 1 modified. The last three columns stay 0
  // even for the empty line, as a binary pair is not split into code, comments and blanks.
  const std::string binary = "Binary           same          0          2          0          0          0\n"
                             "                 modified      1          1          0          0          0\n"
                             "                 added         0          0          0          0          0\n"
                             "                 removed       0          0          0          0          0\n";
  // As Python, "# a" against "# b" is a modified comment and "x = 1" the same code, while gone.h
  // adds a removed comment. The total has 3 same lines, 1 from m.h and 2 from bin.dat. The
  // patterns leave out the fixture's other files.
  EXPECT_EQ(Run({"*.h", "*.dat", "--diff=../old", "-s", "-l", "--lang-map=*.h=python"}),
            "Language         Status    Files      Lines       Code   Comments     Blanks\n"
            "Python           same          0          1          1          0          0\n"
            "                 modified      1          1          0          1          0\n"
            "                 added         0          0          0          0          0\n"
            "                 removed       1          1          0          1          0\n" +
                binary +
                "Total            same          0          3          1          0          0\n"
                "                 modified      2          2          0          1          0\n"
                "                 added         0          0          0          0          0\n"
                "                 removed       1          1          0          1          0\n");
  // Now the changed "#" line has to show under code in the C rows, which proves that the map made
  // the difference above. Only the rows that m.h decides are looked for.
  const std::string unmapped = Run({"*.h", "--diff=../old", "-s", "-l"});
  EXPECT_NE(unmapped.find("C                same          0          1          1          0          0\n"
                          "                 modified      1          1          1          0          0\n"),
            std::string::npos)
      << unmapped;
}

TEST_F(TDiffFormsTest, BaseThatIsNoRevisionOrEmptyEndsTheRun) {
  // No directory of that name: a revision, and the temporary tree is in no work tree.
  const TRunResult r = RunNolvex({"*.*", "--diff=../nowhere"}, tree_.Path("new"));
  // These runs are meant to fail, so they call RunNolvex directly instead of Run, which expects
  // exit code 0. A base that cannot be resolved ends with 1, an empty option value below with 2.
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Out, "TRevisionError: \"" + tree_.Path("new") + "\" is not in a git work tree\n");
  const TRunResult empty = RunNolvex({"*.*", "--diff="}, tree_.Path("new"));
  EXPECT_EQ(empty.ExitCode, 2) << E2E::Trace(empty);
  EXPECT_NE(empty.Out.find("The base of --diff should not be empty."), std::string::npos) << empty.Out;
}

// A file against itself reversed, long enough to pass the engine's bound: its result is
// marked in each form, and the summary counts it.
TEST_F(TDiffFormsTest, ApproximateResultsAreMarked) {
  // The numbers 0 to 29999 rising against the same falling: any two of them stand in opposite
  // order, so the two files have no more than one line in common in sequence, and nearly all the
  // rest differs.
  std::string forward, backward;
  for (int i = 0; i < 30000; ++i) forward += std::to_string(i) + "\n";
  for (int i = 30000; i-- > 0;) backward += std::to_string(i) + "\n";
  tree_.File("old/r.txt", forward);
  tree_.File("new/r.txt", backward);
  const std::string text = Run({"r.txt", "--diff=../old"});
  // The text form marks the file's own line at its end and adds a separate line with the number of
  // such files.
  EXPECT_NE(text.find("removed (approximate)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nApproximate diffs: 1\n"), std::string::npos) << text;
  const std::string json = Run({"r.txt", "--diff=../old", "--format=json"});
  // The same key has two types: true on the file's object, and a count in the summary.
  EXPECT_NE(json.find(",\"approximate\":true}"), std::string::npos) << json;
  EXPECT_NE(json.find(",\"approximate\":1,"), std::string::npos) << json;
  // In csv the mark is the last column, 1 instead of the 0 seen in the exact results of the other
  // tests.
  EXPECT_NE(Run({"r.txt", "--diff=../old", "--format=csv"}).find(",1\r\n"), std::string::npos);
}

}  // namespace
