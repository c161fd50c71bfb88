// treediff/Nolvex.TreeDiff.h: the diff of two sides (Nolvex.FileSource.h): their files
// paired by root and path, each pair diffed (Nolvex.FileDiff.h) on a few threads and handed
// on in order, and the totals of a run, over all files and by language.
//   old {a, b}, new {b, c}   pairs (b, b), (-, c), (a, -): new's order, then what only old has
#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "treediff/Nolvex.FileDiff.h"

namespace Nolvex {

// Either side may be null, not both.
struct TFilePair {
  const TSourceFile* Old = nullptr;
  const TSourceFile* New = nullptr;
};

// Pairs by root and path: the new side's files in their order, each with the old file of its
// root and path, if any; then the old files left, in their order.
std::vector<TFilePair> PairFiles(const std::vector<TSourceFile>& oldFiles, const std::vector<TSourceFile>& newFiles);

// Told of each pair in order: its diff, or the error that stopped it (diff is then null).
// Returning false stops the run (no later pair is told).
using TPairDoneFunc = std::function<bool(const TFilePair& pair, const TFileDiff* diff, std::exception_ptr error)>;

// The language a pair's two sides are of whatever their names say; empty for none. Called
// from several threads.
using TPairLanguageFunc = std::function<std::optional<TLanguageId>(const TFilePair& pair)>;

// Diffs every pair on up to threads threads; done is called on the calling thread, in order.
// forced, when set, gives pairs a language of its own (with languages).
void DiffPairs(const std::vector<TFilePair>& pairs, TFileSource& oldSource, TFileSource& newSource, bool languages,
               unsigned threads, const TPairDoneFunc& done, const TPairLanguageFunc& forced = {});

// The sums of a run's files. Files counts the files by status.
struct TDiffTotals {
  TDiffCounts Files;
  TDiffCounts Lines;
  TDiffCounts Code;
  TDiffCounts Comments;
  TDiffCounts Blanks;
  std::int64_t Approximate = 0;  // files whose diff hit the bound

  void Add(const TFileDiff& file);
};

struct TDiffLanguageRow {
  std::string_view Language;
  TDiffTotals Totals;
};

// The totals by language: most code lines on the new side first, then by name.
class TDiffLanguageTotals {
public:
  void Add(const TFileDiff& file);
  std::vector<TDiffLanguageRow> Rows() const;

private:
  std::vector<TDiffLanguageRow> rows_;  // in order of first appearance; few, so found by a scan
  std::vector<TLanguageId> ids_;
};

}  // namespace Nolvex
