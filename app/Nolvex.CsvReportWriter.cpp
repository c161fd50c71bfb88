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

void TCsvReportWriter::EndRow() {
  // Records end in CR LF, as the format defines, on every platform.
  row_.append("\r\n");
  Brix::WritePlainText(row_);
  row_.clear();
}

void TCsvReportWriter::Begin(std::size_t /*fileCount*/) {
  row_.append("name,size,lines,blank_lines,not_blank_lines");
  EndRow();
}

void TCsvReportWriter::File(const TFileReport& file) {
  if (settings_.Silent) return;
  Brix::AppendCsvField(row_, file.Name);
  AppendCounts(file.Stats.Size, file.Stats.Lines, file.Stats.BlankLines, file.Stats.NotBlankLines);
  EndRow();
}

// A row holds counts only; what went wrong goes where a person reads it.
void TCsvReportWriter::Error(const TErrorReport& error) { WriteErrorToStderr(error); }

void TCsvReportWriter::Summary(const TSummaryReport& summary) {
  if (!settings_.Silent) return;
  const TTotalStats& totals = summary.Totals;
  AppendCounts(totals.TotalSize, totals.Lines, totals.BlankLines, totals.NotBlankLines);
  EndRow();
}

}  // namespace Nolvex
