// linediff/Nolvex.LineDiff.h: what changed between two sequences of lines (the lines of two
// files, or only their code lines): a minimal line diff, the fewest added and removed lines
// (a longest common subsequence). In each run of changed lines (a maximal stretch between two
// common lines), min(removed, added) lines count as modified and the rest as added or removed:
//   old "a b c"  new "a x c"    same 2, modified 1
//   old "a b"    new "a x y b"  same 2, added 2
//   old "a b c"  new "c b a"    same 1, and modified 2 or added 2 and removed 2
// The last shows that which longest subsequence is taken decides how changed lines split
// into modified, added and removed; added + modified and removed + modified are fixed.
//
// Lines come in as 64-bit hashes; the bytes are never held. A line is interned into an
// equivalence class (4 bytes a line), and the diff works on those ids:
//  1. Lines of one side whose hash the other side lacks can never match: they are set aside,
//     so two unrelated files cost one pass.
//  2. What is left goes to Myers' O(ND) algorithm in linear space (the middle snake, divide
//     and conquer), with the common prefix and suffix stripped at every step.
//  3. Every matched pair is confirmed by its bytes (TLineComparer), in order; a pair whose
//     bytes differ (equal hashes of different lines) is made unmatchable and the diff rerun,
//     so a hash collision can never make a wrong result.
// The bound: for the R old and new lines left after step 1, one middle-snake search may reach
// L = max(256, 2^28 / R) edits. Past it, the split is taken where the search got furthest,
// which still yields a common subsequence but perhaps not the longest, and the result says
// Approximate. So the result is exact whenever the D edits among the lines left are at most
// 2 * L. As D is at most R, every pair with R <= 23 170 (2^29 <= R^2) is exact, and so is a
// bigger one with few enough edits among the lines left.
// Cost, for N old plus new lines:
//   time   O(N + R * D) when exact; past the bound about O(R * L) (each search costs at most
//          O(L * box) and splits off what it reached).
//   memory 4 bytes a line for the ids, 8 * 8/7 bytes an old line for the interning table
//          (freed before the diff), 2 bits a line, and 2 * 8 * (2 * L + 3) bytes.
// Measured (bench/bench_linediff.cpp, one core of an AMD EPYC on a loaded machine; hashing
// included): 1M + 1M lines, 5 % changed 74 ms, half changed 158 ms, unrelated 56 ms,
// unrelated but for frequent lines ("}", blanks) 555 ms, a file against itself reversed
// 834 ms (the worst case; 10k lines reversed: still exact, 161 ms). Two 100 MB files (3.3M
// lines each, read from the page cache by DiffFiles): 5 % changed 0.52 s, half 0.77 s,
// unrelated 0.38 s, reversed 2.9 s, at most 60.3 MiB peak resident memory in all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Nolvex {

// The lines of the new side compared with the old. Same + Modified + Removed is the number
// of old lines, Same + Modified + Added that of new lines.
struct TLineDiffCounts {
  std::int64_t Same = 0;
  std::int64_t Modified = 0;
  std::int64_t Added = 0;
  std::int64_t Removed = 0;
  bool Approximate = false;  // a search hit the bound: changed lines may be overcounted

  void Clear() { *this = TLineDiffCounts{}; }
};

// One run of changed lines: OldCount old lines from OldStart replaced by NewCount new lines
// from NewStart (lines numbered from 0; one count may be 0).
struct TChangeRun {
  std::int64_t OldStart = 0;
  std::int64_t OldCount = 0;
  std::int64_t NewStart = 0;
  std::int64_t NewCount = 0;
};

// Confirms that two lines with equal hashes have equal bytes.
class TLineComparer {
public:
  virtual ~TLineComparer() = default;
  // True when old line oldLine and new line newLine (numbered from 0) are the same bytes.
  // Within one pass both numbers only grow, so the lines can be read as a stream.
  virtual bool SameLines(std::int64_t oldLine, std::int64_t newLine) = 0;
  // Starts a new pass from the first lines (after a pass that found a hash collision).
  virtual void Rewind() = 0;
};

// Lines a batch should hold for AddOldLines and AddNewLines to overlap the table's misses.
// Measured on two 100 MB files 5 % changed (DiffFiles): one line at a time 0.76-0.85 s; in
// batches of 8 0.57-0.61 s, 16 0.53-0.55 s, 32 0.52-0.54 s, 64 0.50-0.52 s, 128 0.49-0.58 s.
inline constexpr std::size_t TableLookAhead = 64;

struct TLineDiffOptions {
  std::int64_t CostLimit = 0;  // edits a middle-snake search may reach; 0: the default bound
};

// Diffs one pair of line sequences: the old lines first (AddOldLines), then the new ones
// (AddNewLines), then Diff. At most 2^31 - 2 lines a side: more throw std::length_error, as
// running out of memory would (their ids alone would take 8 GiB).
class TLineDiffer {
public:
  explicit TLineDiffer(TLineDiffOptions options = {});

  // Room for this many lines, when known: the storage is then allocated once.
  void Reserve(std::int64_t oldLines, std::int64_t newLines);
  // The next old lines, by their hashes. A batch of a few dozen lets the lookups of the
  // interning table overlap (see TableLookAhead).
  void AddOldLines(std::span<const std::uint64_t> hashes);
  void AddOldLine(std::uint64_t hash) { AddOldLines({&hash, 1}); }
  // The next new lines, by their hashes; after the last old line.
  void AddNewLines(std::span<const std::uint64_t> hashes);
  void AddNewLine(std::uint64_t hash) { AddNewLines({&hash, 1}); }
  // The diff of the lines added; runs, when set, receives every run of changed lines in order.
  // Leaves the differ empty, ready for the next pair.
  TLineDiffCounts Diff(TLineComparer& comparer, std::vector<TChangeRun>* runs = nullptr);

private:
  void GrowTable(std::int64_t classes);  // room for at least this many
  std::uint64_t HomeSlot(std::uint64_t hash) const;
  void Prefetch(std::span<const std::uint64_t> hashes) const;
  std::uint32_t Intern(std::uint64_t hash, bool add);
  void SetAside();
  bool ConfirmMatches(TLineComparer& comparer);
  TLineDiffCounts Count(std::vector<TChangeRun>* runs) const;

  TLineDiffOptions options_;
  std::vector<std::uint64_t> table_;  // hashes by class id (0: a free slot), open addressing
  std::vector<bool> seenInNew_;       // by class id
  std::int64_t classes_ = 0;
  std::vector<std::uint32_t> oldIds_;  // by line, then only the lines left after setting aside
  std::vector<std::uint32_t> newIds_;
  std::int64_t oldLines_ = 0;
  std::int64_t newLines_ = 0;
  std::vector<bool> oldKept_, newKept_;        // by line: left after setting aside
  std::vector<bool> oldMatched_, newMatched_;  // by line left: in the common subsequence
  std::uint32_t nextFreshId_ = 0;              // ids for lines made unmatchable
};

}  // namespace Nolvex
