// linecount/Nolvex.LanguageTotals.h: the totals by language of a run, for the table after
// the summary: one row per language met, most code lines first, then by name.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "linecount/Nolvex.LanguageClassifier.h"

namespace Nolvex {

struct TLanguageRow {
  std::string_view Language;
  std::int64_t Files = 0;
  TLanguageCounts Counts;
};

class TLanguageTotals {
public:
  void Add(const TFileLanguage& file);
  // Adds a row of totals (files of one language and their counts), as a sum of runs does.
  void AddRow(TLanguageId language, std::int64_t files, const TLanguageCounts& counts);
  // The rows in table order.
  std::vector<TLanguageRow> Rows() const;
  // The sum over all languages (Language "Total").
  TLanguageRow Total() const;
  bool Empty() const { return rows_.empty(); }

private:
  std::vector<TLanguageRow> rows_;  // in order of first appearance; few, so found by a scan
  std::vector<TLanguageId> ids_;
};

}  // namespace Nolvex
