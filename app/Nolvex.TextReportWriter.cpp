// The text body of the report writer: the output people read.
#include "app/Nolvex.ReportWriter.h"

#include <algorithm>
#include <span>
#include <vector>

#include "console/Brix.ConsoleApp.h"
#include "platform/Platform.h"
#include "util/Brix.Strings.h"
#include "util/Brix.TextEncoders.h"
#include "util/Brix.Timer.h"

namespace Nolvex {

namespace {
// Turns the run's reports into readable text, mostly on standard output. Begin stores the grouped
// file count that later headers repeat, so it has to run before File or Error writes a header.
// Per-file blocks and annotated lines are built as whole strings and then written, and control
// characters are made visible only when the output goes to a terminal. Summary prints the totals,
// then flattens the language and directory rows into one list of numbers for a shared table
// printer. The factory at the end picks this writer or the JSON or CSV one.
constexpr Brix::TConsoleColor ColorYellow = 14;

// Declared here because the table methods share it; values holds the rows one after the other,
// headings.size() numbers for each name.
void WriteCountTable(std::string_view nameHeading, std::span<const std::string_view> headings,
                     std::span<const std::string_view> names, std::span<const std::int64_t> values);
}  // namespace

// The terminal check is made once, so all names and lines of a run are shown in the same way.
TTextReportWriter::TTextReportWriter(Brix::TBrixConsoleApp& app, TReportSettings settings)
    : app_(app), settings_(settings), toTerminal_(Platform::StdoutIsTerminal()) {}

void TTextReportWriter::Begin(std::size_t fileCount) {
  if (fileCount == 0) {
    app_.DisplayHint("No files found");  // silent runs too
    return;
  }
  // Kept as text because every header prints it again: 12345 files are stored as "12 345".
  countText_ = Brix::IntToGroupedStr(static_cast<std::int64_t>(fileCount), ' ');
  if (!settings_.Silent) Brix::WritePlainLine("Files: " + countText_);
}

void TTextReportWriter::WriteHeader(std::size_t index, std::string_view name) {
  // The name is written as it is, outside the markup scanner, so that a name holding
  // colour tags is shown unchanged; the bytes equal those of the tagged line otherwise.
  Brix::WritePlainText("Processing file " + Brix::IntToGroupedStr(static_cast<std::int64_t>(index), ' ') + " / " +
                       countText_ + ": ");
  Brix::SetTextColor(ColorYellow);
  // A terminal sees no control character of a name; a pipe or a file gets its bytes.
  if (toTerminal_)
    Brix::WritePlainText(Brix::ShowControlChars(name));
  else
    Brix::WritePlainText(name);
  Brix::ResetColors();
  Brix::ResetColors();
  // The line is ended only after the colours are reset, so the line end is not written in yellow.
  Brix::WritePlainLine("");
}

void TTextReportWriter::WriteDuplicate(const TFileReport& file) {
  WriteHeader(file.Index, file.Name);
  const std::string_view end = Platform::LineEnd();
  std::string block("Duplicate of: ");
  block.append(toTerminal_ ? Brix::ShowControlChars(file.DuplicateOf) : std::string(file.DuplicateOf));
  // The first line end closes the line, the second leaves the same empty line that File puts after
  // its block.
  block.append(end).append(end);
  Brix::WritePlainText(block);
}

// A silent or annotated run leaves before the duplicate check, so duplicates are not mentioned
// there either. A duplicate gets its header and the name it repeats, but no counts.
void TTextReportWriter::File(const TFileReport& file) {
  if (settings_.Silent || settings_.Annotate) return;  // annotated: its lines stood for it
  if (!file.DuplicateOf.empty()) return WriteDuplicate(file);
  WriteHeader(file.Index, file.Name);
  std::string block;
  block.reserve(128);
  const std::string_view end = Platform::LineEnd();
  block.append("File size: ").append(Brix::FileSizeToStr(file.Stats.Size, " bytes")).append(end);
  block.append("Lines: ").append(Brix::IntToGroupedStr(file.Stats.Lines, ' ')).append(end);
  block.append("Blank lines: ").append(Brix::IntToGroupedStr(file.Stats.BlankLines, ' ')).append(end);
  block.append("Not blank lines: ").append(Brix::IntToGroupedStr(file.Stats.NotBlankLines, ' ')).append(end);
  // Null when the file has no language split; the four lines below are then left out. The white
  // space count comes from the split and is separate from the "Blank lines" figure above.
  if (file.Language != nullptr) {
    const TLanguageCounts& split = file.Language->Counts;
    block.append("Language: ").append(LanguageName(file.Language->Language)).append(end);
    block.append("Code lines: ").append(Brix::IntToGroupedStr(split.Code, ' ')).append(end);
    block.append("Comment lines: ").append(Brix::IntToGroupedStr(split.Comments, ' ')).append(end);
    block.append("Blank lines (white space): ").append(Brix::IntToGroupedStr(split.Blanks, ' ')).append(end);
  }
  block.append(end);
  Brix::WritePlainText(block);
}

// An index of 0 means there is no file to name, so no header is written. Silent drops the header
// too, but never the message: it goes to standard error while the run continues, and to standard
// output when it ends the run.
void TTextReportWriter::Error(const TErrorReport& error) {
  if (!settings_.Silent && error.Index > 0) WriteHeader(error.Index, error.Name);
  if (!error.EndsRun) {
    WriteErrorToStderr(error);
    return;
  }
  // The error that ends the run is the last line of standard output (its message may name
  // a file).
  Brix::FlushOutput();
  const std::string line = std::string(error.Kind) + ": " + std::string(error.Message);
  Brix::WritePlainLine(toTerminal_ ? Brix::ShowControlChars(line) : line);
}

// Silent is not consulted here, so the totals appear in silent runs as well. With no files
// counted, the tables are skipped along with the totals.
void TTextReportWriter::Summary(const TSummaryReport& summary) {
  const TTotalStats& totals = summary.Totals;
  if (totals.Files == 0) return;  // every file vanished, or none was found
  // Written plain, so an argument that looks like a colour tag is printed as typed.
  Brix::WritePlainLine("Command line: " + Platform::CommandLineForDisplay());
  Brix::WritePlainLine("Processed files: " + Brix::IntToGroupedStr(totals.Files, ' '));
  Brix::WritePlainLine("Total size: " + Brix::FileSizeToStr(totals.TotalSize, " bytes"));
  Brix::WritePlainLine("Elapsed time: " + Brix::MsToTimeStr(summary.ElapsedMs));
  Brix::WritePlainLine("All lines: " + Brix::IntToGroupedStr(totals.Lines, ' '));
  Brix::WritePlainLine("All blank lines: " + Brix::IntToGroupedStr(totals.BlankLines, ' '));
  // The one line here that passes through the markup scanner; its variable part is only a grouped
  // number, which cannot be mistaken for a tag.
  Brix::WriteTaggedTextLine("All not blank lines:<color=white,darkblue> " +
                            Brix::IntToGroupedStr(totals.NotBlankLines, ' ') + " </color>");
  if (summary.Languages != nullptr) WriteLanguageTable(*summary.Languages);
  if (summary.Directories != nullptr) WriteDirectoryTable(*summary.Directories, totals);
}

// A table of named rows of counts, numbers right-aligned under their headings:
//   Language         Files      Lines       Code   Comments     Blanks
//   C                   12      4 321      3 100        800        421
// The name column is 16 wide, Files 6, the others 11; a column widens (for all rows) when a
// name or a number does not fit.
namespace {
// The number for row r and column c is values[r * columns + c]: with 5 columns, values[7] is row
// 1, column 2. At least one heading is needed, since the first width is set without a check.
void WriteCountTable(std::string_view nameHeading, std::span<const std::string_view> headings,
                     std::span<const std::string_view> names, std::span<const std::int64_t> values) {
  const std::size_t columns = headings.size();
  std::vector<std::string> cells(values.size());
  std::size_t nameWidth = 16;
  std::vector<std::size_t> widths(columns, 11);
  widths[0] = 6;
  for (std::size_t i = 0; i < values.size(); ++i) {
    cells[i] = Brix::IntToGroupedStr(values[i], ' ');
    // The extra 1 keeps a space before the number: "100 000 000" has 11 characters, so its column
    // grows to 12. Headings are not measured, so a new one must fit the starting width, or the
    // unsigned padding in writeRow wraps around.
    widths[i % columns] = std::max(widths[i % columns], cells[i].size() + 1);
  }
  // Width is counted in bytes, so a name with multi-byte characters takes more padding room than
  // it shows on screen.
  for (const std::string_view name : names) nameWidth = std::max(nameWidth, name.size() + 1);
  // The cell text comes from a callable, so the heading row and the number rows share one layout.
  auto writeRow = [&](std::string_view name, auto&& cell) {
    std::string line(name);
    line.append(nameWidth - name.size(), ' ');
    for (std::size_t c = 0; c < columns; ++c) {
      const std::string_view text = cell(c);
      line.append(widths[c] - text.size(), ' ').append(text);
    }
    Brix::WritePlainLine(line);
  };
  writeRow(nameHeading, [&](std::size_t c) { return headings[c]; });
  for (std::size_t r = 0; r < names.size(); ++r)
    writeRow(names[r], [&](std::size_t c) { return std::string_view(cells[r * columns + c]); });
}
}  // namespace

// One row per language and a total row.
void TTextReportWriter::WriteLanguageTable(const TLanguageTotals& totals) {
  constexpr std::string_view Headings[] = {"Files", "Lines", "Code", "Comments", "Blanks"};
  std::vector<TLanguageRow> rows = totals.Rows(settings_.Sort);
  // Added after the sort, so the total stays last whatever order is chosen.
  rows.push_back(totals.Total());
  // These views are taken once rows has its final size; rows must not change until the table is
  // written.
  std::vector<std::string_view> names;
  std::vector<std::int64_t> values;
  for (const TLanguageRow& row : rows) {
    names.push_back(row.Language);
    values.insert(values.end(),
                  {row.Files, row.Counts.Lines, row.Counts.Code, row.Counts.Comments, row.Counts.Blanks});
  }
  WriteCountTable("Language", Headings, names, values);
}

// One row per directory and a total row (the summary's counts); -l adds the split.
void TTextReportWriter::WriteDirectoryTable(const TDirectoryTotals& totals, const TTotalStats& sum) {
  constexpr std::string_view Headings[] = {"Files", "Lines", "Blank", "Not blank", "Code", "Comments", "Blanks"};
  // Must match what addRow appends for a row, 4 numbers or 7 with languages; otherwise the later
  // rows slide into the wrong columns.
  const std::size_t columns = settings_.Languages ? 7 : 4;
  std::vector<std::string_view> names;
  std::vector<std::int64_t> values;
  TLanguageCounts split;
  auto addRow = [&](std::string_view name, const TTotalStats& stats, const TLanguageCounts& counts) {
    names.push_back(name);
    values.insert(values.end(), {stats.Files, stats.Lines, stats.BlankLines, stats.NotBlankLines});
    if (settings_.Languages) values.insert(values.end(), {counts.Code, counts.Comments, counts.Blanks});
  };
  for (const TDirectoryRow& row : totals.Rows()) {
    addRow(row.Name, row.Totals, row.Counts);
    // The totals passed in as sum fill only the first four columns, so the language split of the
    // total row is added up here.
    split.Code += row.Counts.Code;
    split.Comments += row.Counts.Comments;
    split.Blanks += row.Counts.Blanks;
  }
  addRow("Total", sum, split);
  WriteCountTable("Directory", std::span(Headings).first(columns), names, values);
}

// Builds "name:number: class language: text" as one output line.
void TTextReportWriter::Line(const TLineReport& report) {
  constexpr std::size_t ClassWidth = 7;  // "comment"
  const TAnnotatedLine& line = report.Line;
  std::string text = toTerminal_ ? Brix::ShowControlChars(report.Name) : std::string(report.Name);
  text.push_back(':');
  Brix::AppendInt(text, line.Number);
  text.append(": ");
  const std::string_view className = LineClassName(line.Class);
  // Pads the class so that the languages line up: "code" gets 7 - 4 + 1 = 4 spaces, "comment" gets
  // 1. The min keeps a longer class name from wrapping the subtraction and still leaves one space.
  text.append(className).append(ClassWidth - std::min(ClassWidth, className.size()) + 1, ' ');
  text.append(LanguageName(line.Language));
  // A binary entry stops after its language, with no colon or text. An empty line stops at the
  // colon, so it has no trailing space.
  if (line.Class != TLineClass::lcBinary) {
    text.push_back(':');
    if (!line.Text.empty()) {
      text.push_back(' ');
      text.append(toTerminal_ ? Brix::ShowControlChars(line.Text) : std::string(line.Text));
    }
  }
  Brix::WritePlainLine(text);
}

void TTextReportWriter::LanguageList() {
  for (const TLanguageDef& def : LanguageTable()) {
    std::string line(def.Name);
    std::string groups;
    // Appends one labelled list to groups; an empty list adds neither its label nor a "; ".
    auto group = [&](std::string_view label, std::span<const std::string_view> values, std::string_view prefix) {
      if (values.empty()) return;
      if (!groups.empty()) groups.append("; ");
      groups.append(label);
      for (std::size_t i = 0; i < values.size(); ++i) {
        // Only the first value of the unlabelled group goes without a space: extensions a and b
        // give ".a .b", while a labelled group gives "filenames x y".
        if (i > 0 || !label.empty()) groups.push_back(' ');
        groups.append(prefix).append(values[i]);
      }
    };
    group("", def.Extensions, ".");
    group("filenames", def.FileNames, "");
    group("interpreters", def.Interpreters, "");
    group("aliases", def.Aliases, "");
    if (!groups.empty()) line.append(": ").append(groups);
    Brix::WritePlainLine(line);
  }
}

// There is no default case, so a compiler can warn when a new class is not handled. Names of up to
// 7 characters keep the columns of Line aligned.
std::string_view LineClassName(TLineClass lineClass) {
  switch (lineClass) {
    case TLineClass::lcCode: return "code";
    case TLineClass::lcComment: return "comment";
    case TLineClass::lcBlank: return "blank";
    case TLineClass::lcBinary: return "binary";
    case TLineClass::lcPending: break;
  }
  return "pending";  // never handed on
}

void WriteErrorToStderr(const TErrorReport& error) {
  // Pushes out buffered standard output first, so the message follows the text written before it
  // when both streams reach the same place.
  Brix::FlushOutput();
  const std::string line = std::string(error.Kind) + ": " + std::string(error.Message);
  // Standard error is checked by itself, because either stream can be redirected without the
  // other.
  Platform::WriteStderr((Platform::StderrIsTerminal() ? Brix::ShowControlChars(line) : line) +
                        std::string(Platform::LineEnd()));
}

// Only the text writer uses app. Text is also the result for a format value outside the listed
// ones, so a writer is always returned.
std::unique_ptr<TReportWriter> MakeReportWriter(TOutputFormat format, Brix::TBrixConsoleApp& app,
                                                TReportSettings settings) {
  switch (format) {
    case TOutputFormat::ofJson: return std::make_unique<TJsonReportWriter>(settings);
    case TOutputFormat::ofCsv: return std::make_unique<TCsvReportWriter>(settings);
    case TOutputFormat::ofText: break;
  }
  return std::make_unique<TTextReportWriter>(app, settings);
}

}  // namespace Nolvex
