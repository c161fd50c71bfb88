/*
 * Sums file counts by language and hands them out as sorted rows or one grand total. Add feeds
 * AddRow, which finds or creates the language's row. The vectors ids_ and rows_ run in parallel,
 * one index standing for one language, so both grow together and neither may be reordered alone.
 * Rows therefore sorts a copy.
 */
#include "linecount/Nolvex.LanguageTotals.h"

#include <algorithm>

#include "util/Brix.Unicode.h"

namespace Nolvex {

namespace {
void AddCounts(TLanguageCounts& to, const TLanguageCounts& from) {
  to.Lines += from.Lines;
  to.Code += from.Code;
  to.Comments += from.Comments;
  to.Blanks += from.Blanks;
}
}  // namespace

void TLanguageTotals::Add(const TFileLanguage& file) { AddRow(file.Language, 1, file.Counts); }

void TLanguageTotals::AddRow(TLanguageId language, std::int64_t files, const TLanguageCounts& counts) {
  const auto it = std::find(ids_.begin(), ids_.end(), language);
  TLanguageRow* row = nullptr;
  if (it == ids_.end()) {
    ids_.push_back(language);
    row = &rows_.emplace_back();
    // The row keeps only a view of the name, so its characters must outlive the totals and the
    // rows copied from them.
    row->Language = LanguageName(language);
  } else {
    // The position in ids_ is the position in rows_.
    row = &rows_[static_cast<std::size_t>(it - ids_.begin())];
  }
  row->Files += files;
  AddCounts(row->Counts, counts);
}

std::int64_t TLanguageTotals::Key(const TLanguageRow& row, TLanguageOrder order) {
  switch (order) {
    case TLanguageOrder::loComments: return row.Counts.Comments;
    case TLanguageOrder::loBlanks: return row.Counts.Blanks;
    case TLanguageOrder::loLines: return row.Counts.Lines;
    case TLanguageOrder::loFiles: return row.Files;
    case TLanguageOrder::loName: return 0;  // the name alone decides
    // Code lines are also the fallback after the switch.
    case TLanguageOrder::loCode: break;
  }
  return row.Counts.Code;
}

std::vector<TLanguageRow> TLanguageTotals::Rows(std::optional<TLanguageOrder> order) const {
  std::vector<TLanguageRow> rows = rows_;
  const TLanguageOrder by = order.value_or(TLanguageOrder::loCode);
  if (by == TLanguageOrder::loName) {
    std::sort(rows.begin(), rows.end(), [](const TLanguageRow& a, const TLanguageRow& b) {
      return Brix::CompareNamesForOrder(a.Language, b.Language) < 0;
    });
    return rows;
  }
  // Ties by the name's bytes, as the default table always had them, so that --sort=code is
  // the default order exactly.
  std::sort(rows.begin(), rows.end(), [by](const TLanguageRow& a, const TLanguageRow& b) {
    // Larger counts go first: 120 code lines come before 80, and two languages with 50 each fall
    // back to their names. std::sort does not keep equal elements in order, so without that the
    // ties could land anyhow.
    const std::int64_t keyA = Key(a, by), keyB = Key(b, by);
    if (keyA != keyB) return keyA > keyB;
    return a.Language < b.Language;
  });
  return rows;
}

TLanguageRow TLanguageTotals::Total() const {
  TLanguageRow total;
  total.Language = "Total";
  // Sums the stored rows directly, since order does not affect a sum.
  for (const TLanguageRow& row : rows_) {
    total.Files += row.Files;
    AddCounts(total.Counts, row.Counts);
  }
  return total;
}

}  // namespace Nolvex
