// linecount/Nolvex.LanguageTotals.h: the totals by language of a run, for the table after
// the summary: one row per language met, by default most code lines first, then by name
// (byte order); or in the order the user chose (--sort): a count descending, ties by name
// (byte order, so --sort=code is the default), or the name ascending in the order the walk
// lists names in.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "linecount/Nolvex.LanguageClassifier.h"

namespace Nolvex {

struct TLanguageRow {
  std::string_view Language;
  std::int64_t Files = 0;
  TLanguageCounts Counts;
};

// The orders a user may choose, in the order of LanguageOrderNames.
enum class TLanguageOrder { loCode, loComments, loBlanks, loLines, loFiles, loName };
inline constexpr std::string_view LanguageOrderNames[] = {"code", "comments", "blanks", "lines", "files", "name"};

class TLanguageTotals {
public:
  void Add(const TFileLanguage& file);
  // Adds a row of totals (files of one language and their counts), as a sum of runs does.
  void AddRow(TLanguageId language, std::int64_t files, const TLanguageCounts& counts);
  // The rows in table order: the default one, or order.
  std::vector<TLanguageRow> Rows(std::optional<TLanguageOrder> order = std::nullopt) const;
  // The sum over all languages (Language "Total").
  TLanguageRow Total() const;
  bool Empty() const { return rows_.empty(); }

private:
  // The count order sorts by, descending.
  static std::int64_t Key(const TLanguageRow& row, TLanguageOrder order);

  std::vector<TLanguageRow> rows_;  // in order of first appearance; few, so found by a scan
  std::vector<TLanguageId> ids_;
};

}  // namespace Nolvex
