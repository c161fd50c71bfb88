// The table by language: its default order (today's) and the orders of --sort.
#include "linecount/Nolvex.LanguageTotals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "linecount/Nolvex.Languages.h"

namespace {

using Nolvex::TLanguageOrder;

// All three tie on code (5), C and JSON on blanks (2) and lines (7); "JSON" < "Java" in
// byte order, "Java" < "JSON" in the order names are listed in.
Nolvex::TLanguageTotals SampleTotals() {
  Nolvex::TLanguageTotals totals;
  auto add = [&](const char* name, std::int64_t code, std::int64_t comments, std::int64_t blanks) {
    const auto id = Nolvex::FindLanguage(name);
    EXPECT_TRUE(id.has_value()) << name;
    totals.Add({*id, {code + comments + blanks, code, comments, blanks}});
  };
  add("JSON", 3, 0, 1);
  add("Java", 2, 1, 0);
  add("C", 5, 0, 2);
  add("Java", 2, 2, 0);
  add("JSON", 2, 0, 1);
  add("Java", 1, 1, 0);
  return totals;
}

std::string Order(const Nolvex::TLanguageTotals& totals, std::optional<TLanguageOrder> order) {
  std::string names;
  for (const Nolvex::TLanguageRow& row : totals.Rows(order)) names += std::string(row.Language) + " ";
  return names;
}

TEST(TLanguageTotalsTest, RowsInTheChosenOrder) {
  const Nolvex::TLanguageTotals totals = SampleTotals();
  const std::pair<std::optional<TLanguageOrder>, const char*> rows[] = {
      {std::nullopt, "C JSON Java "},  // today's: code, then the names' bytes
      {TLanguageOrder::loCode, "C JSON Java "},  // the default exactly: ties by bytes
      {TLanguageOrder::loComments, "Java C JSON "},
      {TLanguageOrder::loBlanks, "C JSON Java "},
      {TLanguageOrder::loLines, "Java C JSON "},
      {TLanguageOrder::loFiles, "Java JSON C "},
      {TLanguageOrder::loName, "C Java JSON "},  // the walk's order, not bytes
  };
  for (const auto& [order, expected] : rows) {
    SCOPED_TRACE(order ? std::string(Nolvex::LanguageOrderNames[static_cast<std::size_t>(*order)]) : "default");
    EXPECT_EQ(Order(totals, order), expected);
  }
  const Nolvex::TLanguageRow total = totals.Total();
  EXPECT_EQ(total.Files, 6);
  EXPECT_EQ(total.Counts.Lines, 7 + 9 + 7);
}

}  // namespace
