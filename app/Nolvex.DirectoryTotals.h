// app/Nolvex.DirectoryTotals.h: the totals by directory of --by-dir=DEPTH.
// Each counted file is summed into the directory DEPTH levels below its mask's directory
// that holds it; a file less deep into the directory that holds it, so the rows add up to
// the summary. Rows come in the order of their first file, which is the walk's order.
// With the mask "*" in /w, -r and DEPTH 1:
//   /w/a.c /w/src/b.c /w/src/x/c.c /w/doc/d.md  ->  rows /w (path "."), /w/src, /w/doc
// A listed name's path is the name as listed, so its rows are directories as listed.
// Only the first file of each list directory works out its row; the others find it by a
// table lookup.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "linecount/Nolvex.LanguageClassifier.h"
#include "linecount/Nolvex.LineCounter.h"

namespace Nolvex {

struct TDirectoryRow {
  std::string Name;  // the directory's full name, no separator at its end (the root keeps its own)
  std::string Path;  // below the mask's directory; "." for that directory itself
  TTotalStats Totals;       // the files and their counts, as the summary sums them
  TLanguageCounts Counts;   // with -l: Lines, Code, Comments and Blanks summed
};

class TDirectoryTotals {
public:
  explicit TDirectoryTotals(std::uint8_t depth) : depth_(depth) {}
  // Rows added up elsewhere (a sum of reports), kept in their order; Add is not for these.
  explicit TDirectoryTotals(std::vector<TDirectoryRow> rows) : depth_(0), rows_(std::move(rows)) {}

  // A counted file: its full name, the length of the prefix before its path (its mask's
  // directory and separator; 0 for a listed name), the index of its directory in the list
  // (the lookup key with the prefix length) and its counts.
  void Add(std::string_view fullName, std::size_t pathStart, std::uint32_t dirIndex, const TFileStats& stats,
           const TFileLanguage* language);
  const std::vector<TDirectoryRow>& Rows() const { return rows_; }

private:
  std::size_t RowOf(std::string_view fullName, std::size_t pathStart);

  std::uint8_t depth_;
  std::vector<TDirectoryRow> rows_;
  std::unordered_map<std::string, std::size_t> byName_;
  std::unordered_map<std::uint64_t, std::size_t> byListDir_;  // dirIndex and pathStart -> row
};

}  // namespace Nolvex
