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
  if (settings_.Annotate) {  // one row per line instead of the file rows
    row_.append("name,line,class,language,text");
    EndRow();
    return;
  }
  row_.append("name,size,lines,blank_lines,not_blank_lines");
  if (settings_.Languages) row_.append(",language,code,comments,blanks");
  EndRow();
}

void TCsvReportWriter::File(const TFileReport& file) {
  if (settings_.Silent || settings_.Annotate) return;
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

void TCsvReportWriter::Line(const TLineReport& report) {
  Brix::AppendCsvField(row_, report.Name);
  row_.push_back(',');
  Brix::AppendInt(row_, report.Line.Number);
  row_.append(",").append(LineClassName(report.Line.Class)).push_back(',');
  Brix::AppendCsvField(row_, LanguageName(report.Line.Language));
  row_.push_back(',');
  Brix::AppendCsvField(row_, report.Line.Text);
  EndRow();
}

void TCsvReportWriter::LanguageList() {
  row_.append("name,extensions,filenames,interpreters,aliases");
  EndRow();
  std::string field;
  for (const TLanguageDef& def : LanguageTable()) {
    Brix::AppendCsvField(row_, def.Name);
    for (const auto values : {def.Extensions, def.FileNames, def.Interpreters, def.Aliases}) {
      field.clear();
      for (const std::string_view value : values) field.append(field.empty() ? "" : " ").append(value);
      row_.push_back(',');
      Brix::AppendCsvField(row_, field);
    }
    EndRow();
  }
}

}  // namespace Nolvex
