// app/Nolvex.DiffWriter.h: how the outcome of a --diff run reaches standard output. The diff
// action hands every outcome to one writer, in pair order: Begin with the number of pairs,
// then File or Error for each pair, then Summary. Errors are written as the counting
// writer of the same format writes them. Each format is one body:
//   text  per file (not with -s) one line, then a table of rows same, modified, added and
//         removed; with -l the table has a group of those rows per language and a Total group:
//           modified /w/src/a.c: lines 10 same, 2 modified, 3 added, 1 removed
//
//           Status           Files      Lines
//           same                 3         42
//         a file whose diff hit the engine's bound ends its line in " (approximate)", and the
//         table is followed by "Approximate diffs: N" when there are any
//   json  {"type":"begin","version":1,"files":PAIRS}, per file (not with -s)
//           {"type":"diff_file","name":..,"status":"modified","lines":{"same":..,"modified":..,"added":..,"removed":..}}
//         (with -l also "language" and "code", "comments", "blanks" objects of the same keys;
//         "approximate":true where the bound was hit), with -l one "diff_language" object per
//         language, and last {"type":"diff_summary","files":{...},"lines":{...},"approximate":N,"errors":N}
//   csv   the header "name,status,same,modified,added,removed,approximate" (with -l
//         ",language" and the four counts of code, comments and blanks), one row per file,
//         or with -s one row of totals with empty name and status
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "app/Nolvex.ReportWriter.h"
#include "treediff/Nolvex.TreeDiff.h"

namespace Nolvex {

struct TDiffFileReport {
  std::string_view Name;  // the new side's, or the base's for a removed file
  const TFileDiff& Diff;
};

struct TDiffSummaryReport {
  const TDiffTotals& Totals;
  std::int64_t Errors = 0;                         // pairs skipped because of an error
  const TDiffLanguageTotals* Languages = nullptr;  // with -l
};

class TDiffWriter {
public:
  virtual ~TDiffWriter() = default;
  // The pairing is done; pairCount pairs follow (0: no file on either side).
  virtual void Begin(std::size_t pairCount) = 0;
  virtual void File(const TDiffFileReport& file) = 0;
  virtual void Error(const TErrorReport& error) = 0;
  // The last call of a run that was not ended by an error.
  virtual void Summary(const TDiffSummaryReport& summary) = 0;
};

// The diff writer of format; errors go through errors, the counting writer of that format.
std::unique_ptr<TDiffWriter> MakeDiffWriter(TOutputFormat format, Brix::TBrixConsoleApp& app, TReportSettings settings,
                                            std::unique_ptr<TReportWriter> errors);

}  // namespace Nolvex
