// The CSV body of the report writer.
#include "app/Nolvex.ReportWriter.h"

#include "console/Brix.Output.h"
#include "util/Brix.TextEncoders.h"

namespace Nolvex {

TCsvReportWriter::TCsvReportWriter(TReportSettings settings) : settings_(settings) { row_.reserve(512); }

void TCsvReportWriter::AppendCounts(std::int64_t size, std::int64_t lines, std::int64_t blankLines,
                                    std::int64_t notBlankLines) {
  for (const std::int64_t value : {size, lines, blankLines, notBlankLines}) {
    row_.push_back(',');
    Brix::AppendInt(row_, value);
  }
}

void TCsvReportWriter::AppendSplit(const TLanguageCounts& counts) {
  for (const std::int64_t value : {counts.Code, counts.Comments, counts.Blanks}) {
    row_.push_back(',');
    Brix::AppendInt(row_, value);
  }
}

void TCsvReportWriter::EndRow() {
  // Records end in CR LF, as the format defines, on every platform.
  row_.append("\r\n");
  Brix::WritePlainText(row_);
  row_.clear();
}

void TCsvReportWriter::Begin(std::size_t /*fileCount*/) {
  row_.append("name,size,lines,blank_lines,not_blank_lines");
  if (settings_.Languages) row_.append(",language,code,comments,blanks");
  EndRow();
}

void TCsvReportWriter::File(const TFileReport& file) {
  // A row per file counted: a duplicate (--unique) is counted in its original's row.
  if (settings_.Silent || !file.DuplicateOf.empty()) return;
  Brix::AppendCsvField(row_, file.Name);
  AppendCounts(file.Stats.Size, file.Stats.Lines, file.Stats.BlankLines, file.Stats.NotBlankLines);
  if (file.Language != nullptr) {
    row_.push_back(',');
    Brix::AppendCsvField(row_, LanguageName(file.Language->Language));
    AppendSplit(file.Language->Counts);
  }
  EndRow();
}

// A row holds counts only; what went wrong goes where a person reads it.
void TCsvReportWriter::Error(const TErrorReport& error) { WriteErrorToStderr(error); }

void TCsvReportWriter::Summary(const TSummaryReport& summary) {
  if (!settings_.Silent) return;
  const TTotalStats& totals = summary.Totals;
  AppendCounts(totals.TotalSize, totals.Lines, totals.BlankLines, totals.NotBlankLines);
  if (summary.Languages != nullptr) {
    row_.push_back(',');  // the totals row has no language
    AppendSplit(summary.Languages->Total().Counts);
  }
  EndRow();
}

}  // namespace Nolvex
