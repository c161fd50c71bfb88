#include "linecount/Nolvex.LanguageTotals.h"

#include <algorithm>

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
    row->Language = LanguageName(language);
  } else {
    row = &rows_[static_cast<std::size_t>(it - ids_.begin())];
  }
  row->Files += files;
  AddCounts(row->Counts, counts);
}

std::vector<TLanguageRow> TLanguageTotals::Rows() const {
  std::vector<TLanguageRow> rows = rows_;
  std::sort(rows.begin(), rows.end(), [](const TLanguageRow& a, const TLanguageRow& b) {
    if (a.Counts.Code != b.Counts.Code) return a.Counts.Code > b.Counts.Code;
    return a.Language < b.Language;
  });
  return rows;
}

TLanguageRow TLanguageTotals::Total() const {
  TLanguageRow total;
  total.Language = "Total";
  for (const TLanguageRow& row : rows_) {
    total.Files += row.Files;
    AddCounts(total.Counts, row.Counts);
  }
  return total;
}

}  // namespace Nolvex
