// The line diff against git's own minimal diff: random pairs of files (lines inserted,
// deleted, changed and repeated, empty files, no final line end, CR LF files), where for
// every pair added + modified and removed + modified must equal the insertions and
// deletions of `git diff --no-index --minimal --numstat`. The seed and the pair are printed
// on a failure. Skipped where git cannot be run.
// The pairs are edits of one file. On two unrelated files that share only frequent lines
// ("}", blanks), git's counts can exceed the least: a probe found that in 40 of 300 such
// pairs of 20 to 300 lines, where the longest common subsequence was longer by up to a few
// lines; the differ's own reference test (test_linediff.cpp) covers those.
#include "linediff/Nolvex.FileLineDiff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/TempTree.h"

namespace {

using namespace Nolvex;

std::string ReadText(const std::string& path) {
  std::ifstream in(TestSupport::FsPath(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Lines that repeat a lot in source files, and some that are rare.
const char* const CommonLines[] = {"}", "", "  return 0;", "{", "  i++;", "#include <x>", "// note"};

std::string RandomLine(std::mt19937& random, unsigned distinct) {
  if (random() % 2) return CommonLines[random() % std::size(CommonLines)];
  return "line " + std::to_string(random() % distinct);
}

std::vector<std::string> Edited(std::vector<std::string> lines, std::mt19937& random, unsigned maxEdits,
                                unsigned distinct) {
  for (auto edits = random() % (maxEdits + 1); edits-- > 0;) {
    const std::size_t at = lines.empty() ? 0 : random() % (lines.size() + 1);
    const auto place = [&](std::size_t i) { return lines.begin() + static_cast<std::ptrdiff_t>(i); };
    switch (random() % 4) {
      case 0:
        lines.insert(place(at), RandomLine(random, distinct));
        break;
      case 1:
        if (at < lines.size()) lines.erase(place(at));
        break;
      case 2:
        if (at < lines.size()) lines[at] = RandomLine(random, distinct);
        break;
      default:  // a block copied elsewhere: many equal lines
        if (at < lines.size()) {
          const std::vector<std::string> block(place(at), place(std::min(lines.size(), at + 4)));
          lines.insert(place(random() % lines.size()), block.begin(), block.end());
        }
    }
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const char* lineEnd, bool finalEnd) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() || finalEnd ? lineEnd : "");
  return text;
}

class TLineDiffGitTest : public testing::Test {
protected:
  void SetUp() override {
    if (std::system(("git --version > " + Quoted(out_) + " 2>&1").c_str()) != 0) GTEST_SKIP() << "git cannot be run";
  }

  // pairs random pairs of up to maxLines lines, the new one up to maxEdits edits away.
  void ExpectPairsAsGit(unsigned seed, int pairs, unsigned maxLines, unsigned maxEdits, bool printPairs) {
    std::mt19937 random(seed);
    for (int pair = 0; pair < pairs; ++pair) {
      const unsigned distinct = maxLines;  // lines repeat, as in source files
      std::vector<std::string> oldLines(random() % 5 == 0 ? 0 : random() % (maxLines + 1));
      for (auto& line : oldLines) line = RandomLine(random, distinct);
      const std::vector<std::string> newLines =
          random() % 8 == 0 ? std::vector<std::string>{} : Edited(oldLines, random, maxEdits, distinct);
      const char* lineEnd = random() % 4 == 0 ? "\r\n" : "\n";
      const std::string oldText = Joined(oldLines, lineEnd, random() % 4 != 0);
      const std::string newText = Joined(newLines, lineEnd, random() % 4 != 0);
      SCOPED_TRACE("seed " + std::to_string(seed) + " pair " + std::to_string(pair) +
                   (printPairs ? "\nold:\n" + oldText + "\nnew:\n" + newText : ""));
      ExpectAsGit(oldText, newText);
      if (HasFailure()) return;
    }
  }

private:
  void ExpectAsGit(const std::string& oldText, const std::string& newText) {
    const std::string oldPath = tree_.File("old", oldText), newPath = tree_.File("new", newText);
    std::system(("git -c diff.algorithm=myers -c core.autocrlf=false diff --no-index --minimal --numstat -- " +
                 Quoted(oldPath) + " " + Quoted(newPath) + " > " + Quoted(out_) + " 2>&1")
                    .c_str());
    const std::string numstat = ReadText(out_);
    std::int64_t insertions = 0, deletions = 0;
    if (!numstat.empty()) {  // nothing for identical files
      std::istringstream fields(numstat);
      ASSERT_TRUE(fields >> insertions >> deletions) << numstat;
    }
    std::string reason;
    auto oldFile = Platform::FileSystem().OpenRead(oldPath, reason);
    auto newFile = Platform::FileSystem().OpenRead(newPath, reason);
    ASSERT_TRUE(oldFile && newFile) << reason;
    TLineDiffCounts counts;
    ASSERT_TRUE(DiffFiles({*oldFile, {}}, {*newFile, {}}, counts, reason)) << reason;
    EXPECT_EQ(counts.Added + counts.Modified, insertions);
    EXPECT_EQ(counts.Removed + counts.Modified, deletions);
    EXPECT_FALSE(counts.Approximate);
  }

  TestSupport::TTempTree tree_;
  const std::string out_ = tree_.File("git.out");
};

// Fixed seeds, so that CI and a rerun see the same pairs.
TEST_F(TLineDiffGitTest, SmallPairsAsGitsMinimalDiff) { ExpectPairsAsGit(20270103, 300, 40, 10, true); }

// Long enough for the divide and conquer to go deep; still within the exact bound.
TEST_F(TLineDiffGitTest, LargePairsAsGitsMinimalDiff) { ExpectPairsAsGit(20270104, 20, 4000, 400, false); }

}  // namespace
