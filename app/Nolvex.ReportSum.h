// app/Nolvex.ReportSum.h: the sum of json reports (--sum-reports).
// A report is what `nolvex --format=json` writes: a begin object, then file, error,
// language and directory objects, then a summary; a source may hold several reports one
// after the other (`cat *.json`). The sum is what one run over all the reports' files
// would have found: the begin's and the summary's counts added (elapsed time too), and
// the rows of each kind (language, directory) added up by their text fields, every
// integer field summed, rows kept in the order each first appeared; a directory row is
// who its exact name (name_bytes when written) says, and keeps the path first met. File objects are read
// (so a broken one is found) but not kept: a sum prints what a -s run prints. Error
// objects are kept, to be reported again as a --keep-going run reports what it skipped.
// Every count is a 64-bit integer; a sum out of that range is an error, never a wrap.
//   a: begin 2, C 2 files 10 code, summary 2 files    b: begin 1, Go 1 file, summary 1 file
//   a + b: begin 3, rows C then Go, summary 3 files (b + a: rows Go then C, same counts)
// The directory rows are written in the order one walk over their trees lists them
// (DirectoryTotals): one run's rows are in that order, the halves of a tree are not.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Nolvex.DirectoryTotals.h"
#include "linecount/Nolvex.LanguageTotals.h"
#include "linecount/Nolvex.LineCounter.h"
#include "util/Brix.Error.h"

namespace Nolvex {

// A report that cannot be summed: its source, the line and what is wrong.
//   Report "a.json", line 3: the schema version is 2, this program reads version 1
class TReportError : public Brix::TError {
public:
  using TError::TError;
  std::string_view Kind() const noexcept override { return "TReportError"; }
};

// One summed row: its text fields (its identity: "language":"C", or "name":"src") and its
// integer fields, in the order first met.
struct TSumRow {
  std::vector<std::pair<std::string, std::string>> Texts;
  std::vector<std::pair<std::string, std::int64_t>> Numbers;

  // The integer of key; 0 when the row has none.
  std::int64_t Number(std::string_view key) const;
  // The text of key; "" when the row has none.
  std::string_view Text(std::string_view key) const;
};

// An error object of a report, as written.
struct TSummedError {
  std::string Name;
  std::string Path;
  std::string Kind;
  std::string Message;
};

class TReportSum {
public:
  // Adds every report of text; source names it in errors ("-" is standard input).
  // Throws TReportError.
  void AddReports(std::string_view text, std::string_view source);
  // Reads the file at source ("-": standard input) and adds its reports. Throws TReportError.
  void AddReportFile(const std::string& source);

  std::int64_t FoundFiles() const { return foundFiles_; }
  const TTotalStats& Totals() const { return totals_; }
  std::int64_t ElapsedMs() const { return elapsedMs_; }
  std::int64_t Errors() const { return errors_; }
  const std::vector<TSummedError>& ErrorObjects() const { return errorObjects_; }
  // The rows of one kind ("language", "directory"), in the order first met.
  std::vector<TSumRow> Rows(std::string_view type) const;
  // True when some report had language rows (it was written with -l).
  bool HasLanguages() const { return languageReports_ > 0; }
  // The language rows as the writers take them. Throws TReportError for a language this
  // program does not know.
  TLanguageTotals LanguageTotals() const;
  // True when some report had directory rows (it was written with --by-dir).
  bool HasDirectories() const { return directoryReports_ > 0; }
  // The directory rows, in the order a run over all their files lists them: the rows of
  // each mask's directory (a row's name less its path) together, those groups in the order
  // first met; in a group the directory itself first, then the others by name in the walk's
  // order (Brix.NameOrder.h), as the walk lists directories by full path; rows of
  // listed names (path and name the same) last, in the order first met, as they are listed.
  TDirectoryTotals DirectoryTotals() const;

private:
  struct TKindRows {
    std::string Type;
    std::vector<TSumRow> Rows;
    std::map<std::string, std::size_t> Index;  // by identity (the text fields)
  };

  std::int64_t foundFiles_ = 0;
  TTotalStats totals_;
  std::int64_t elapsedMs_ = 0;
  std::int64_t errors_ = 0;
  std::int64_t reports_ = 0;
  std::int64_t languageReports_ = 0;   // reports with files that have language rows
  std::int64_t plainReports_ = 0;      // reports with files that have none
  std::int64_t directoryReports_ = 0;  // reports with files that have directory rows
  std::int64_t undividedReports_ = 0;  // reports with files that have none
  std::vector<TSummedError> errorObjects_;
  std::vector<TKindRows> kinds_;

  friend class TReportReader;
};

}  // namespace Nolvex
