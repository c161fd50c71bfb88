// Tests of linediff/Nolvex.LineDiff.h and Nolvex.FileLineDiff.h: hand-checked pairs, random
// pairs against a quadratic longest-common-subsequence reference (with the interning table
// growing, the bound lowered, and hashes made to collide), the comparer's promise of lines in
// order, and the diff of two files (line ends, a read failure).
#include "linediff/Nolvex.LineDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "linediff/Nolvex.FileLineDiff.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace Nolvex;
using TestSupport::TMemoryFile;
using TLines = std::vector<std::string>;

// Compares lines held in memory, and checks that the differ keeps its promise: within a
// pass, both line numbers only grow.
class TMemoryComparer final : public TLineComparer {
public:
  TMemoryComparer(const TLines& oldLines, const TLines& newLines) : old_(oldLines), new_(newLines) {}
  bool SameLines(std::int64_t oldLine, std::int64_t newLine) override {
    EXPECT_GT(oldLine, lastOld_);
    EXPECT_GT(newLine, lastNew_);
    lastOld_ = oldLine, lastNew_ = newLine;
    return old_.at(oldLine) == new_.at(newLine);
  }
  void Rewind() override { lastOld_ = lastNew_ = -1, ++rewinds_; }
  int Rewinds() const { return rewinds_; }

private:
  const TLines& old_;
  const TLines& new_;
  std::int64_t lastOld_ = -1, lastNew_ = -1;
  int rewinds_ = 0;
};

using THashOf = std::function<std::uint64_t(const std::string&)>;

std::uint64_t TrueHash(const std::string& line) { return std::hash<std::string>{}(line); }

struct TResult {
  TLineDiffCounts Counts;
  std::vector<TChangeRun> Runs;
  int Rewinds = 0;
};

TResult DiffLines(const TLines& oldLines, const TLines& newLines, TLineDiffOptions options = {},
                  const THashOf& hashOf = TrueHash, bool reserve = true) {
  TLineDiffer differ(options);
  if (reserve) {
    differ.Reserve(static_cast<std::int64_t>(oldLines.size()), static_cast<std::int64_t>(newLines.size()));
    for (const auto& line : oldLines) differ.AddOldLine(hashOf(line));
    for (const auto& line : newLines) differ.AddNewLine(hashOf(line));
  } else {  // in batches, the table growing from its least size within one
    std::vector<std::uint64_t> hashes;
    for (const auto& line : oldLines) hashes.push_back(hashOf(line));
    for (std::size_t at = 0; at < hashes.size(); at += 50)
      differ.AddOldLines(std::span(hashes).subspan(at, std::min<std::size_t>(50, hashes.size() - at)));
    hashes.clear();
    for (const auto& line : newLines) hashes.push_back(hashOf(line));
    differ.AddNewLines(hashes);
  }
  TMemoryComparer comparer(oldLines, newLines);
  TResult result;
  result.Counts = differ.Diff(comparer, &result.Runs);
  result.Rewinds = comparer.Rewinds();
  return result;
}

// One line per character: "abc" is the lines a, b, c.
TLines Chars(std::string_view text) {
  TLines lines;
  for (char c : text) lines.emplace_back(1, c);
  return lines;
}

std::int64_t LcsLength(const TLines& a, const TLines& b) {
  std::vector<std::int64_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) next[j] = a[i] == b[j] ? row[j + 1] + 1 : std::max(row[j], next[j + 1]);
    std::swap(row, next);
  }
  return row[0];
}

// The runs must cover exactly the lines outside a common subsequence, whose pairs are equal,
// and the counts must be what the runs add up to.
void ExpectValid(const TLines& a, const TLines& b, const TResult& result) {
  TLineDiffCounts sum;
  std::int64_t i = 0, j = 0;
  auto same = [&](std::int64_t toI, std::int64_t toJ) {
    ASSERT_EQ(toI - i, toJ - j) << "unequal stretches between runs";
    for (; i < toI; ++i, ++j) {
      ASSERT_EQ(a[i], b[j]) << "lines " << i << " and " << j << " taken as common";
      ++sum.Same;
    }
  };
  for (std::size_t r = 0; r < result.Runs.size(); ++r) {
    const TChangeRun& run = result.Runs[r];
    ASSERT_TRUE(run.OldCount > 0 || run.NewCount > 0);
    same(run.OldStart, run.NewStart);
    if (r > 0) {
      const TChangeRun& last = result.Runs[r - 1];
      ASSERT_GT(run.OldStart + run.NewStart, last.OldStart + last.OldCount + last.NewStart + last.NewCount)
          << "two runs without a common line between them";
    }
    const std::int64_t modified = std::min(run.OldCount, run.NewCount);
    sum.Modified += modified;
    sum.Removed += run.OldCount - modified;
    sum.Added += run.NewCount - modified;
    i += run.OldCount, j += run.NewCount;
  }
  same(static_cast<std::int64_t>(a.size()), static_cast<std::int64_t>(b.size()));
  EXPECT_EQ(result.Counts.Same, sum.Same);
  EXPECT_EQ(result.Counts.Modified, sum.Modified);
  EXPECT_EQ(result.Counts.Added, sum.Added);
  EXPECT_EQ(result.Counts.Removed, sum.Removed);
}

// Modified is -1 where several longest common subsequences split the changed lines
// differently ("abc" -> "cba" keeps a, b or c): only the sums are fixed then.
struct TDiffCase {
  const char* Old;
  const char* New;
  std::int64_t Same, Modified, Added, Removed;
};

void ExpectCounts(const TLineDiffCounts& counts, const TDiffCase& c) {
  const std::int64_t modified = std::max<std::int64_t>(c.Modified, 0);
  EXPECT_EQ(counts.Same, c.Same);
  EXPECT_EQ(counts.Added + counts.Modified, c.Added + modified);
  EXPECT_EQ(counts.Removed + counts.Modified, c.Removed + modified);
  if (c.Modified >= 0) {
    EXPECT_EQ(counts.Modified, c.Modified);
  }
  EXPECT_FALSE(counts.Approximate);
}

const TDiffCase DiffCases[] = {
    {"", "", 0, 0, 0, 0},
    {"", "abc", 0, 0, 3, 0},
    {"abc", "", 0, 0, 0, 3},
    {"abc", "abc", 3, 0, 0, 0},
    {"abc", "axc", 2, 1, 0, 0},
    {"ab", "axyb", 2, 0, 2, 0},
    {"axyb", "ab", 2, 0, 0, 2},
    {"abcd", "xyz", 0, 3, 0, 1},       // unrelated: set aside, one run
    {"aaaa", "aa", 2, 0, 0, 2},        // repeated lines
    {"axbycz", "abc", 3, 0, 0, 3},     // three runs of one removed line
    {"axbycz", "apbqcr", 3, 3, 0, 0},  // three runs of one modified line
    {"a", "b", 0, 1, 0, 0},
    {"abc", "cba", 1, -1, 2, 2},         // one line of three stays
    {"abcabba", "cbabac", 4, -1, 2, 3},  // the classic pair: D = 5
};

TEST(TLineDiffTest, HandCheckedPairs) {
  for (const auto& c : DiffCases) {
    SCOPED_TRACE(std::string(c.Old) + " -> " + c.New);
    const TLines a = Chars(c.Old), b = Chars(c.New);
    const TResult result = DiffLines(a, b);
    ExpectCounts(result.Counts, c);
    ExpectValid(a, b, result);
  }
}

TLines RandomLines(std::mt19937& random, std::size_t maxLines, int alphabet) {
  TLines lines(random() % (maxLines + 1));
  for (auto& line : lines) line = std::string(1, static_cast<char>('a' + random() % alphabet));
  return lines;
}

// Few letters make long repeated runs and many equal lines; many letters make the table grow.
TEST(TLineDiffTest, RandomPairsGiveALongestCommonSubsequence) {
  const unsigned seed = 7;
  std::mt19937 random(seed);
  for (int round = 0; round < 3000; ++round) {
    const int alphabet = 1 + static_cast<int>(random() % 90);
    const TLines a = RandomLines(random, 120, alphabet);
    TLines b = random() % 3 ? a : RandomLines(random, 120, alphabet);
    for (int edits = static_cast<int>(random() % 8); edits-- > 0 && !b.empty();)
      b[random() % b.size()] = std::string(1, static_cast<char>('a' + random() % alphabet));
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    const TResult result = DiffLines(a, b, {}, TrueHash, round % 2 == 0);
    EXPECT_EQ(result.Counts.Same, LcsLength(a, b));
    EXPECT_FALSE(result.Counts.Approximate);
    EXPECT_EQ(result.Rewinds, 0);
    ExpectValid(a, b, result);
  }
}

TEST(TLineDiffTest, PastTheBoundStillACommonSubsequenceAndMarkedApproximate) {
  TLines a;
  for (int i = 0; i < 200; ++i) a.push_back(std::to_string(i % 40));
  TLines reversed(a.rbegin(), a.rend());
  const TResult exact = DiffLines(a, reversed);
  EXPECT_FALSE(exact.Counts.Approximate);
  EXPECT_EQ(exact.Counts.Same, LcsLength(a, reversed));
  const TResult bounded = DiffLines(a, reversed, {.CostLimit = 4});
  EXPECT_TRUE(bounded.Counts.Approximate);
  EXPECT_LT(bounded.Counts.Same, exact.Counts.Same);
  ExpectValid(a, reversed, bounded);
  // The default bound keeps every pair of up to 23 170 lines left exact, a reversed one too.
  TLines distinct;
  for (int i = 0; i < 5000; ++i) distinct.push_back(std::to_string(i));
  const TResult whole = DiffLines(distinct, TLines(distinct.rbegin(), distinct.rend()));
  EXPECT_FALSE(whole.Counts.Approximate);
  EXPECT_EQ(whole.Counts.Same, 1);
  // A bound the diff stays within changes nothing.
  const TLines b = Chars("abcdefgh"), c = Chars("abxdefyh");
  const TResult small = DiffLines(b, c, {.CostLimit = 4});
  EXPECT_FALSE(small.Counts.Approximate);
  EXPECT_EQ(small.Counts.Same, 6);
}

// Equal hashes of different lines are caught by their bytes: never a wrong result, and
// marked approximate since a line made unmatchable might have matched another.
TEST(TLineDiffTest, CollidingHashesNeverGiveAWrongResult) {
  const THashOf hashes[] = {[](const std::string&) { return std::uint64_t{42}; },
                            [](const std::string& line) { return std::uint64_t(line[0] % 3); }};
  std::mt19937 random(11);
  for (const auto& hashOf : hashes) {
    for (int round = 0; round < 300; ++round) {
      const TLines a = RandomLines(random, 20, 6), b = RandomLines(random, 20, 6);
      SCOPED_TRACE("round " + std::to_string(round));
      const TResult result = DiffLines(a, b, {}, hashOf);
      ExpectValid(a, b, result);
      EXPECT_LE(result.Counts.Same, LcsLength(a, b));
      EXPECT_EQ(result.Counts.Approximate, result.Rewinds > 0);
    }
  }
  const TResult swapped = DiffLines(Chars("ab"), Chars("ba"), {}, hashes[0]);
  EXPECT_TRUE(swapped.Counts.Approximate);
  EXPECT_EQ(swapped.Counts.Same, 0);
  EXPECT_EQ(swapped.Counts.Modified, 2);
}

TEST(TLineDiffTest, ADifferIsReadyForTheNextPairAfterDiff) {
  TLineDiffer differ;
  const TLines a = Chars("abc"), b = Chars("abd");
  for (int pair = 0; pair < 2; ++pair) {
    for (const auto& line : a) differ.AddOldLine(TrueHash(line));
    for (const auto& line : b) differ.AddNewLine(TrueHash(line));
    TMemoryComparer comparer(a, b);
    const TLineDiffCounts counts = differ.Diff(comparer);
    EXPECT_EQ(counts.Same, 2);
    EXPECT_EQ(counts.Modified, 1);
  }
}

const TDiffCase FileCases[] = {
    {"a\nb\nc\n", "a\nb\nc\n", 3, 0, 0, 0},
    {"a\nb\nc\n", "a\nb\nc", 2, 1, 0, 0},  // a last line without its line end differs
    {"a\nb\n", "a\r\nb\r\n", 0, 2, 0, 0},  // so does another line end
    {"a\rb\r", "a\rx\rb\r", 2, 0, 1, 0},   // CR alone ends a line
    {"", "a\n", 0, 0, 1, 0},
    {"x\n\n\ny\n", "\n\nz\n", 2, 1, 0, 1},
};

TEST(TFileLineDiffTest, FilesByTheLineRule) {
  for (const auto& c : FileCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.Old)) + " -> " + testing::PrintToString(std::string(c.New)));
    TMemoryFile oldFile(c.Old), newFile(c.New);
    oldFile.MaxChunk(1);
    TLineDiffCounts counts;
    std::string reason;
    ASSERT_TRUE(DiffFiles({oldFile, {}}, {newFile, {}}, counts, reason)) << reason;
    ExpectCounts(counts, c);
  }
}

TEST(TFileLineDiffTest, UnitsOfUtf16FilesSplitTheirLines) {
  using namespace std::string_literals;
  TMemoryFile oldFile(
      "\xFF\xFE"
      "a\0\n\0b\0\n\0"s),
      newFile(
          "\xFF\xFE"
          "a\0\n\0c\0\n\0"s);
  TLineDiffCounts counts;
  std::string reason;
  ASSERT_TRUE(DiffFiles({oldFile, {2, 2, false}}, {newFile, {2, 2, false}}, counts, reason)) << reason;
  EXPECT_EQ(counts.Same, 1);
  EXPECT_EQ(counts.Modified, 1);
  EXPECT_EQ(counts.Added + counts.Removed, 0);
}

TEST(TFileLineDiffTest, AReadFailureIsAnErrorNeverACount) {
  for (std::int64_t failAt : {0, 3, 9}) {
    SCOPED_TRACE(failAt);
    TMemoryFile oldFile("one\ntwo\n"), newFile("one\nthree\n");
    newFile.FailAt(failAt);
    TLineDiffCounts counts;
    std::string reason;
    EXPECT_FALSE(DiffFiles({oldFile, {}}, {newFile, {}}, counts, reason));
    EXPECT_EQ(reason, "Input/output error");
    EXPECT_EQ(counts.Same + counts.Modified + counts.Added + counts.Removed, 0);
  }
}

}  // namespace
