// The text, JSON Lines and CSV bodies of the diff writer.
#include "app/Nolvex.DiffWriter.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "console/Brix.ConsoleApp.h"
#include "console/Brix.Output.h"
#include "platform/Platform.h"
#include "util/Brix.Strings.h"
#include "util/Brix.TextEncoders.h"

namespace Nolvex {

namespace {

// This order is the order of rows and columns in all three formats. dsSame has to stay first: the
// separators in both labelled AppendCounts and the language label in AddGroup test for it instead
// of for an index.
constexpr TDiffStatus Statuses[] = {TDiffStatus::dsSame, TDiffStatus::dsModified, TDiffStatus::dsAdded,
                                    TDiffStatus::dsRemoved};

// The enumerator's value is the index, so DiffStatusNames must list its names in the order of the
// enum.
std::string_view StatusName(TDiffStatus status) { return DiffStatusNames[static_cast<std::size_t>(status)]; }

// Used for the text format; the JSON and CSV bodies write their numbers through AppendInt,
// ungrouped, so that programs can parse them.
std::string Grouped(std::int64_t value) { return Brix::IntToGroupedStr(value, ' '); }

// Writes one object or row in one piece and empties the buffer for the next.
void WriteRecord(std::string& record, std::string_view end) {
  record.append(end);
  Brix::WritePlainText(record);
  record.clear();
}

// Begin and File leave pairs_ and wroteFiles_ behind for Summary, which decides from them whether
// a table is printed and whether a blank line precedes it. One writer therefore serves one run.
class TTextDiffWriter final : public TDiffWriter {
public:
  TTextDiffWriter(Brix::TBrixConsoleApp& app, TReportSettings settings, std::unique_ptr<TReportWriter> errors)
      : app_(app), settings_(settings), errors_(std::move(errors)), toTerminal_(Platform::StdoutIsTerminal()) {}

  void Begin(std::size_t pairCount) override {
    // Summary prints nothing when this is 0, so the hint is not followed by a table of zeros.
    pairs_ = pairCount;
    if (pairCount == 0) app_.DisplayHint("No files found");
  }

  // modified /w/a.c (C): lines 10 same, 2 modified, 3 added, 1 removed; code ...
  void File(const TDiffFileReport& file) override {
    if (settings_.Silent) return;
    const TFileDiff& diff = file.Diff;
    const std::string_view status = StatusName(diff.Status);
    std::string line(status);
    // Pads the status to 9 columns so that the names line up: "modified" gets 1 space, "same" gets
    // 5. The subtraction is unsigned, so a status name may not be longer than 9 characters.
    line.append(9 - status.size(), ' ');
    // A terminal is shown control characters in a visible form, since a name could otherwise move
    // the cursor; a pipe or a file gets the exact bytes.
    line.append(toTerminal_ ? Brix::ShowControlChars(file.Name) : std::string(file.Name));
    if (settings_.Languages) line.append(" (").append(LanguageName(diff.Language)).append(")");
    line.append(":");
    // Each label brings its own separator, a space for the first and a semicolon for the later
    // ones, so the calls simply follow one another.
    AppendCounts(line, " lines ", diff.Lines);
    if (settings_.Languages) {
      AppendCounts(line, "; code ", diff.Code);
      AppendCounts(line, "; comments ", diff.Comments);
      AppendCounts(line, "; blanks ", diff.Blanks);
    }
    if (diff.Approximate) line.append(" (approximate)");
    Brix::WritePlainLine(line);
    wroteFiles_ = true;
  }

  void Error(const TErrorReport& error) override { errors_->Error(error); }

  void Summary(const TDiffSummaryReport& summary) override {
    if (pairs_ == 0) return;
    // The blank line separates the table from the file lines; with -s none were written and the
    // table starts the output.
    if (wroteFiles_) Brix::WritePlainLine("");
    if (summary.Languages != nullptr) {
      WriteLanguageTable(summary);
    } else {
      WriteTable(summary.Totals);
    }
    if (summary.Totals.Approximate > 0)
      Brix::WritePlainLine("Approximate diffs: " + Grouped(summary.Totals.Approximate));
  }

private:
  static void AppendCounts(std::string& line, std::string_view label, const TDiffCounts& counts) {
    line.append(label);
    for (const TDiffStatus status : Statuses) {
      if (status != TDiffStatus::dsSame) line.append(", ");
      line.append(Grouped(counts.Of(status))).append(" ").append(StatusName(status));
    }
  }

  // Columns laid out as the language table's: the name columns left-aligned, the numbers
  // right-aligned under their headings, a column widening for all rows when a cell does not fit.
  static void WriteAligned(const std::vector<std::vector<std::string>>& rows, std::vector<std::size_t> widths,
                           std::size_t leftColumns) {
    // All rows are measured before any is written, the headings included. The extra 1 keeps a gap
    // between columns: "12 345" has 6 characters and widens a column of 6 to 7. No row may have
    // more cells than widths has entries.
    for (const auto& row : rows) {
      for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size() + 1);
    }
    for (const auto& row : rows) {
      std::string line;
      for (std::size_t c = 0; c < row.size(); ++c) {
        // At least 1, because the loop above made each width larger than its longest cell; the
        // unsigned subtraction cannot wrap.
        const std::size_t pad = widths[c] - row[c].size();
        if (c < leftColumns) {
          line.append(row[c]).append(pad, ' ');
        } else {
          line.append(pad, ' ').append(row[c]);
        }
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      Brix::WritePlainLine(line);
    }
  }

  static void WriteTable(const TDiffTotals& totals) {
    std::vector<std::vector<std::string>> rows{{"Status", "Files", "Lines"}};
    for (const TDiffStatus status : Statuses) {
      rows.push_back(
          {std::string(StatusName(status)), Grouped(totals.Files.Of(status)), Grouped(totals.Lines.Of(status))});
    }
    // One width per heading. "same" is followed by 12 spaces to fill 16, and a file count of 3 is
    // preceded by 5 to fill 6.
    WriteAligned(rows, {16, 6, 11}, 1);
  }

  static void AddGroup(std::vector<std::vector<std::string>>& rows, std::string_view language,
                       const TDiffTotals& totals) {
    for (const TDiffStatus status : Statuses) {
      // The language stands on the first row of its group, and the other three rows have an empty
      // first cell, which still holds the column's place.
      rows.push_back({status == TDiffStatus::dsSame ? std::string(language) : std::string(),
                      std::string(StatusName(status)), Grouped(totals.Files.Of(status)),
                      Grouped(totals.Lines.Of(status)), Grouped(totals.Code.Of(status)),
                      Grouped(totals.Comments.Of(status)), Grouped(totals.Blanks.Of(status))});
    }
  }

  static void WriteLanguageTable(const TDiffSummaryReport& summary) {
    std::vector<std::vector<std::string>> rows{{"Language", "Status", "Files", "Lines", "Code", "Comments", "Blanks"}};
    for (const TDiffLanguageRow& row : summary.Languages->Rows()) AddGroup(rows, row.Language, row.Totals);
    // The last group comes from the run's own totals and is not summed from the rows above.
    AddGroup(rows, "Total", summary.Totals);
    WriteAligned(rows, {17, 9, 6, 11, 11, 11, 11}, 2);
  }

  // Held by reference, so the application object must outlive the writer.
  Brix::TBrixConsoleApp& app_;
  TReportSettings settings_;
  std::unique_ptr<TReportWriter> errors_;
  bool toTerminal_ = false;
  std::size_t pairs_ = 0;
  bool wroteFiles_ = false;
};

// Every object is built up in line_ and sent by EndLine, which empties it, so each method can rely
// on starting with an empty buffer.
class TJsonDiffWriter final : public TDiffWriter {
public:
  TJsonDiffWriter(TReportSettings settings, std::unique_ptr<TReportWriter> errors)
      : settings_(settings), errors_(std::move(errors)) {}

  void Begin(std::size_t pairCount) override {
    line_.append("{\"type\":\"begin\",\"version\":1,\"files\":");
    Brix::AppendInt(line_, static_cast<std::int64_t>(pairCount));
    line_.push_back('}');
    EndLine();
  }

  void File(const TDiffFileReport& file) override {
    if (settings_.Silent) return;
    const TFileDiff& diff = file.Diff;
    line_.append("{\"type\":\"diff_file\",\"name\":");
    // A false result adds the name's raw bytes in Base64, so that the exact name can be recovered:
    // the bytes 61 FF become "Yf8=". The member that follows begins with a comma, so this relies
    // on a value for "name" having been appended in either case.
    if (!Brix::AppendJsonString(line_, file.Name)) {
      line_.append(",\"name_bytes\":\"");
      Brix::AppendBase64(line_, file.Name);
      line_.push_back('"');
    }
    line_.append(",\"status\":\"").append(StatusName(diff.Status)).append("\"");
    if (settings_.Languages) {
      line_.append(",\"language\":");
      Brix::AppendJsonString(line_, LanguageName(diff.Language));
    }
    AppendCounts("lines", diff.Lines);
    if (settings_.Languages) AppendSplit(diff.Code, diff.Comments, diff.Blanks);
    // The member is left out for an exact diff, so a reader has to take its absence as false.
    if (diff.Approximate) line_.append(",\"approximate\":true");
    line_.push_back('}');
    EndLine();
  }

  void Error(const TErrorReport& error) override { errors_->Error(error); }

  void Summary(const TDiffSummaryReport& summary) override {
    // The language objects go out first, so that diff_summary is the last line of a completed run.
    if (summary.Languages != nullptr) {
      for (const TDiffLanguageRow& row : summary.Languages->Rows()) {
        line_.append("{\"type\":\"diff_language\",\"language\":");
        Brix::AppendJsonString(line_, row.Language);
        // Rows exist only when languages were counted, so the split is always written here; the
        // summary below has to test for it.
        AppendTotals(row.Totals, true);
        line_.push_back('}');
        EndLine();
      }
    }
    line_.append("{\"type\":\"diff_summary\"");
    AppendTotals(summary.Totals, summary.Languages != nullptr);
    line_.append(",\"approximate\":");
    Brix::AppendInt(line_, summary.Totals.Approximate);
    line_.append(",\"errors\":");
    Brix::AppendInt(line_, summary.Errors);
    line_.push_back('}');
    EndLine();
  }

private:
  // ,"key":{"same":..,"modified":..,"added":..,"removed":..}
  void AppendCounts(std::string_view key, const TDiffCounts& counts) {
    // The key is written without escaping, so it must be a plain word such as those passed here.
    line_.append(",\"").append(key).append("\":{");
    for (const TDiffStatus status : Statuses) {
      if (status != TDiffStatus::dsSame) line_.push_back(',');
      line_.append("\"").append(StatusName(status)).append("\":");
      Brix::AppendInt(line_, counts.Of(status));
    }
    line_.push_back('}');
  }

  void AppendSplit(const TDiffCounts& code, const TDiffCounts& comments, const TDiffCounts& blanks) {
    AppendCounts("code", code);
    AppendCounts("comments", comments);
    AppendCounts("blanks", blanks);
  }

  // Without split the "code", "comments" and "blanks" members are absent, not zero, so that
  // uncounted values are not mistaken for counts.
  void AppendTotals(const TDiffTotals& totals, bool split) {
    AppendCounts("files", totals.Files);
    AppendCounts("lines", totals.Lines);
    if (split) AppendSplit(totals.Code, totals.Comments, totals.Blanks);
  }

  // JSON Lines ends every object in "\n" on every platform.
  void EndLine() { WriteRecord(line_, "\n"); }

  TReportSettings settings_;
  std::unique_ptr<TReportWriter> errors_;
  std::string line_;
};

// The header from Begin and the cells from File, Summary and AppendRow must agree in number and
// order: 7 columns, or 20 with languages. A column added in one place has to be added in the
// others.
class TCsvDiffWriter final : public TDiffWriter {
public:
  TCsvDiffWriter(TReportSettings settings, std::unique_ptr<TReportWriter> errors)
      : settings_(settings), errors_(std::move(errors)) {}

  void Begin(std::size_t /*pairCount*/) override {
    row_.append("name,status,same,modified,added,removed,approximate");
    if (settings_.Languages) {
      row_.append(",language");
      for (const std::string_view part : {"code", "comments", "blanks"}) {
        // Gives 12 headings, from code_same to blanks_removed, in the order in which AppendRow
        // writes the three groups of counts.
        for (const TDiffStatus status : Statuses) row_.append(",").append(part).append("_").append(StatusName(status));
      }
    }
    EndRow();
  }

  void File(const TDiffFileReport& file) override {
    if (settings_.Silent) return;
    const TFileDiff& diff = file.Diff;
    Brix::AppendCsvField(row_, file.Name);
    row_.append(",").append(StatusName(diff.Status));
    // For a single file the approximate column is a 0 or 1 flag; in the totals row the same column
    // holds the number of approximate diffs.
    AppendRow(diff.Lines, diff.Approximate ? 1 : 0, LanguageName(diff.Language), diff.Code, diff.Comments, diff.Blanks);
    EndRow();
  }

  // A row holds counts only; what went wrong goes where a person reads it.
  void Error(const TErrorReport& error) override { errors_->Error(error); }

  void Summary(const TDiffSummaryReport& summary) override {
    // Without -s the rows are files, and a totals row among them would be counted twice by anyone
    // summing a column.
    if (!settings_.Silent) return;
    const TDiffTotals& totals = summary.Totals;
    // One comma is enough for two empty fields, because AppendRow starts with a comma of its own:
    // the row reads ",,10,2,3,1,0".
    row_.append(",");  // the totals row has no name and no status
    AppendRow(totals.Lines, totals.Approximate, "", totals.Code, totals.Comments, totals.Blanks);
    EndRow();
  }

private:
  void AppendCounts(const TDiffCounts& counts) {
    for (const TDiffStatus status : Statuses) {
      row_.push_back(',');
      Brix::AppendInt(row_, counts.Of(status));
    }
  }

  // Each cell is preceded by its comma, so the caller must leave the row right after the status,
  // with no comma at the end.
  void AppendRow(const TDiffCounts& lines, std::int64_t approximate, std::string_view language, const TDiffCounts& code,
                 const TDiffCounts& comments, const TDiffCounts& blanks) {
    AppendCounts(lines);
    row_.push_back(',');
    Brix::AppendInt(row_, approximate);
    // The language and split arguments are ignored without -l, which lets callers pass them
    // unconditionally and still match the shorter header.
    if (!settings_.Languages) return;
    row_.push_back(',');
    Brix::AppendCsvField(row_, language);
    AppendCounts(code);
    AppendCounts(comments);
    AppendCounts(blanks);
  }

  // Records end in CR LF, as the format defines, on every platform.
  void EndRow() { WriteRecord(row_, "\r\n"); }

  TReportSettings settings_;
  std::unique_ptr<TReportWriter> errors_;
  std::string row_;
};

}  // namespace

// Ownership of errors passes to the writer returned. The text writer alone needs app, for its
// hint.
std::unique_ptr<TDiffWriter> MakeDiffWriter(TOutputFormat format, Brix::TBrixConsoleApp& app, TReportSettings settings,
                                            std::unique_ptr<TReportWriter> errors) {
  switch (format) {
    case TOutputFormat::ofJson:
      return std::make_unique<TJsonDiffWriter>(settings, std::move(errors));
    case TOutputFormat::ofCsv:
      return std::make_unique<TCsvDiffWriter>(settings, std::move(errors));
    case TOutputFormat::ofText:
      // Text leaves the switch for the return below, as would a format that has no case here, so
      // each path returns a writer.
      break;
  }
  return std::make_unique<TTextDiffWriter>(app, settings, std::move(errors));
}

}  // namespace Nolvex
