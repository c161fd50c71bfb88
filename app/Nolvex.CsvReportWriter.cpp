// The CSV body of the report writer.
#include "app/Nolvex.ReportWriter.h"

#include "console/Brix.Output.h"
#include "platform/Platform.h"
#include "util/Brix.Strings.h"
#include "util/Brix.TextEncoders.h"

namespace Nolvex {

TCsvReportWriter::TCsvReportWriter(TReportSettings settings)
    : settings_(settings), toTerminal_(Platform::StdoutIsTerminal()) {
  row_.reserve(512);
}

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

void TCsvReportWriter::AppendShownField(std::string_view text) {
  if (toTerminal_)
    Brix::AppendCsvField(row_, Brix::ShowControlChars(text));
  else
    Brix::AppendCsvField(row_, text);
}

void TCsvReportWriter::EndRow(std::string_view path) {
  row_.push_back(',');
  AppendShownField(path);
  EndRecord();
}

void TCsvReportWriter::EndRecord() {
  // Records end in CR LF, as the format defines, on every platform.
  row_.append("\r\n");
  Brix::WritePlainText(row_);
  row_.clear();
}

void TCsvReportWriter::Begin(std::size_t /*fileCount*/) {
  if (settings_.Annotate) {  // one row per line instead of the file rows
    row_.append("name,line,class,language,text");
    EndRecord();
    return;
  }
  row_.append("name,size,lines,blank_lines,not_blank_lines");
  if (settings_.Languages) row_.append(",language,code,comments,blanks");
  row_.append(",path\r\n");
  Brix::WritePlainText(row_);
  row_.clear();
}

void TCsvReportWriter::File(const TFileReport& file) {
  // A row per file counted: a duplicate (--unique) is counted in its original's row.
  if (settings_.Silent || settings_.Annotate || settings_.ByDirectory || !file.DuplicateOf.empty()) return;
  // A name can move the cursor or set a window title: a terminal is shown its control
  // characters as "?"; a pipe or a file gets the exact bytes.
  AppendShownField(file.Name);
  AppendCounts(file.Stats.Size, file.Stats.Lines, file.Stats.BlankLines, file.Stats.NotBlankLines);
  if (file.Language != nullptr) {
    row_.push_back(',');
    Brix::AppendCsvField(row_, LanguageName(file.Language->Language));
    AppendSplit(file.Language->Counts);
  }
  EndRow(file.Path);
}

// A row holds counts only; what went wrong goes where a person reads it.
void TCsvReportWriter::Error(const TErrorReport& error) { WriteErrorToStderr(error); }

void TCsvReportWriter::Summary(const TSummaryReport& summary) {
  if (settings_.Annotate) return;  // the rows are lines: a directory row has no column of theirs
  // The order of the json rows: languages, directories, the totals.
  if (settings_.Silent && summary.Languages != nullptr) {
    // A language's row holds what the table by language holds: no size, no length-0 split.
    for (const TLanguageRow& row : summary.Languages->Rows(settings_.Sort)) {
      row_.append(",,");
      Brix::AppendInt(row_, row.Counts.Lines);
      row_.append(",,,");
      Brix::AppendCsvField(row_, row.Language);
      AppendSplit(row.Counts);
      EndRow("");
    }
  }
  if (summary.Directories != nullptr) {
    for (const TDirectoryRow& row : summary.Directories->Rows()) {
      AppendShownField(row.Name);
      AppendCounts(row.Totals.TotalSize, row.Totals.Lines, row.Totals.BlankLines, row.Totals.NotBlankLines);
      if (settings_.Languages) {
        row_.push_back(',');  // a directory has no language
        AppendSplit(row.Counts);
      }
      EndRow(row.Path);
    }
  }
  if (!settings_.Silent) return;
  const TTotalStats& totals = summary.Totals;
  AppendCounts(totals.TotalSize, totals.Lines, totals.BlankLines, totals.NotBlankLines);
  if (summary.Languages != nullptr) {
    row_.push_back(',');  // the totals row has no language
    AppendSplit(summary.Languages->Total().Counts);
  }
  EndRow("");
}

void TCsvReportWriter::Line(const TLineReport& report) {
  AppendShownField(report.Name);
  row_.push_back(',');
  Brix::AppendInt(row_, report.Line.Number);
  row_.append(",").append(LineClassName(report.Line.Class)).push_back(',');
  Brix::AppendCsvField(row_, LanguageName(report.Line.Language));
  row_.push_back(',');
  AppendShownField(report.Line.Text);
  EndRecord();
}

void TCsvReportWriter::LanguageList() {
  row_.append("name,extensions,filenames,interpreters,aliases");
  EndRecord();
  std::string field;
  for (const TLanguageDef& def : LanguageTable()) {
    Brix::AppendCsvField(row_, def.Name);
    for (const auto values : {def.Extensions, def.FileNames, def.Interpreters, def.Aliases}) {
      field.clear();
      for (const std::string_view value : values) field.append(field.empty() ? "" : " ").append(value);
      row_.push_back(',');
      Brix::AppendCsvField(row_, field);
    }
    EndRecord();
  }
}

}  // namespace Nolvex
