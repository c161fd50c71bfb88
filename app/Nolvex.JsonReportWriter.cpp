// The JSON Lines body of the report writer.
#include "app/Nolvex.ReportWriter.h"

#include "console/Brix.Output.h"
#include "util/Brix.TextEncoders.h"

namespace Nolvex {

// Builds each record as one JSON object in line_, the buffer all methods share, and writes it out
// as one line. A report call opens the object with its "type", adds fields through the Append
// helpers, closes the brace and calls EndLine, which leaves the buffer empty for the next record.
// The helpers put the comma before their key, so an object needs a first member before any of them
// runs. Silent drops the file records and no others.
TJsonReportWriter::TJsonReportWriter(TReportSettings settings) : settings_(settings) { line_.reserve(512); }

// The key goes in unescaped, so it must be text that needs no JSON escaping: "files" and 3 append
// ,"files":3.
void TJsonReportWriter::AppendField(std::string_view key, std::int64_t value) {
  line_.append(",\"").append(key).append("\":");
  Brix::AppendInt(line_, value);
}

void TJsonReportWriter::AppendCounts(std::int64_t size, std::int64_t lines, std::int64_t blankLines,
                                     std::int64_t notBlankLines) {
  AppendField("size", size);
  AppendField("lines", lines);
  AppendField("blank_lines", blankLines);
  AppendField("not_blank_lines", notBlankLines);
}

// Leaves out counts.Lines: callers write "lines" themselves, and a second one here would repeat
// the key.
void TJsonReportWriter::AppendSplit(const TLanguageCounts& counts) {
  AppendField("code", counts.Code);
  AppendField("comments", counts.Comments);
  AppendField("blanks", counts.Blanks);
}

void TJsonReportWriter::AppendName(std::string_view key, std::string_view name) {
  line_.append(",\"").append(key).append("\":");
  // A false result means the string alone does not carry the name, so its raw bytes follow in
  // Base64 under the key plus "_bytes", as in "path" and "path_bytes". The call must append a
  // whole value even then, since the next text starts with a comma.
  if (Brix::AppendJsonString(line_, name)) return;
  line_.append(",\"").append(key).append("_bytes\":\"");
  Brix::AppendBase64(line_, name);
  line_.push_back('"');
}

void TJsonReportWriter::EndLine() {
  // JSON Lines ends every object in "\n" on every platform.
  line_.push_back('\n');
  Brix::WritePlainText(line_);
  line_.clear();
}

void TJsonReportWriter::Begin(std::size_t fileCount) {
  line_.append("{\"type\":\"begin\",\"version\":1");
  AppendField("files", static_cast<std::int64_t>(fileCount));
  line_.push_back('}');
  EndLine();
}

void TJsonReportWriter::File(const TFileReport& file) {
  if (settings_.Silent) return;
  line_.append("{\"type\":\"file\"");
  AppendField("index", static_cast<std::int64_t>(file.Index));
  AppendName("name", file.Name);
  AppendName("path", file.Path);
  AppendCounts(file.Stats.Size, file.Stats.Lines, file.Stats.BlankLines, file.Stats.NotBlankLines);
  if (file.Language != nullptr) {
    line_.append(",\"language\":");
    Brix::AppendJsonString(line_, LanguageName(file.Language->Language));
    AppendSplit(file.Language->Counts);
  }
  // For a file that duplicates none the key is absent, not an empty string.
  if (!file.DuplicateOf.empty()) AppendName("duplicate_of", file.DuplicateOf);
  line_.push_back('}');
  EndLine();
}

void TJsonReportWriter::Error(const TErrorReport& error) {
  line_.append("{\"type\":\"error\"");
  AppendName("name", error.Name);
  AppendName("path", error.Path);
  line_.append(",\"kind\":");
  Brix::AppendJsonString(line_, error.Kind);
  line_.append(",\"message\":");
  Brix::AppendJsonString(line_, error.Message);
  line_.push_back('}');
  EndLine();
}

void TJsonReportWriter::Summary(const TSummaryReport& summary) {
  const TTotalStats& totals = summary.Totals;
  if (summary.Languages != nullptr) {
    // The Sort setting orders only these rows; directory rows keep the order in which they were
    // added.
    for (const TLanguageRow& row : summary.Languages->Rows(settings_.Sort)) {
      line_.append("{\"type\":\"language\",\"language\":");
      Brix::AppendJsonString(line_, row.Language);
      AppendField("files", row.Files);
      AppendField("lines", row.Counts.Lines);
      AppendSplit(row.Counts);
      line_.push_back('}');
      EndLine();
    }
  }
  if (summary.Directories != nullptr) {
    for (const TDirectoryRow& row : summary.Directories->Rows()) {
      line_.append("{\"type\":\"directory\"");
      AppendName("name", row.Name);
      AppendName("path", row.Path);
      AppendField("files", row.Totals.Files);
      AppendCounts(row.Totals.TotalSize, row.Totals.Lines, row.Totals.BlankLines, row.Totals.NotBlankLines);
      // The split is summed only when languages are counted; without this test its zeros would
      // read as real counts.
      if (settings_.Languages) AppendSplit(row.Counts);
      line_.push_back('}');
      EndLine();
    }
  }
  line_.append("{\"type\":\"summary\"");
  AppendField("files", totals.Files);
  AppendCounts(totals.TotalSize, totals.Lines, totals.BlankLines, totals.NotBlankLines);
  AppendField("elapsed_ms", summary.ElapsedMs);
  AppendField("errors", summary.Errors);
  line_.push_back('}');
  EndLine();
}

void TJsonReportWriter::Line(const TLineReport& report) {
  const TAnnotatedLine& line = report.Line;
  line_.append("{\"type\":\"line\"");
  AppendField("index", static_cast<std::int64_t>(report.Index));
  AppendName("name", report.Name);
  AppendField("line", line.Number);
  line_.append(",\"class\":\"").append(LineClassName(line.Class)).append("\",\"language\":");
  Brix::AppendJsonString(line_, LanguageName(line.Language));
  // A binary line has no "text" key at all; other text goes through AppendName, so it can gain a
  // "text_bytes" field.
  if (line.Class != TLineClass::lcBinary) AppendName("text", line.Text);
  line_.push_back('}');
  EndLine();
}

void TJsonReportWriter::LanguageList() {
  auto list = [this](std::string_view key, std::span<const std::string_view> values) {
    line_.append(",\"").append(key).append("\":[");
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The comma precedes every value but the first, so no values give [] and two give ["a","b"].
      if (i > 0) line_.push_back(',');
      Brix::AppendJsonString(line_, values[i]);
    }
    line_.push_back(']');
  };
  for (const TLanguageDef& def : LanguageTable()) {
    line_.append("{\"type\":\"language_info\",\"name\":");
    Brix::AppendJsonString(line_, def.Name);
    list("aliases", def.Aliases);
    list("extensions", def.Extensions);
    list("filenames", def.FileNames);
    list("interpreters", def.Interpreters);
    line_.push_back('}');
    EndLine();
  }
}

}  // namespace Nolvex
