// app/Nolvex.ReportWriter.h: how the outcomes of a run reach standard output.
// The main action hands every outcome to one writer, in list order: Begin with the
// number of files found, then File or Error for each file of the list (a file that
// vanished is left out), then Summary. It never asks which format it is talking to.
// Each format is one body of the interface:
//   text  what a person reads: "Files: N", one block per file, the seven summary lines;
//         with -l each block also gets "Language: C", "Code lines: 37", "Comment lines: 3",
//         "Blank lines (white space): 6", and the table by language follows the summary
//         --by-dir=DEPTH adds the table by directory (app/Nolvex.DirectoryTotals.h) after it:
//           Directory        Files      Lines      Blank  Not blank       Code   Comments     Blanks
//         (the last three with -l) and a Total row
//   json  JSON Lines, one object a line ("\n"), exact integers, sizes in bytes:
//           {"type":"begin","version":1,"files":2}
//           {"type":"file","index":1,"name":"/t/a.c","path":"a.c","size":12,"lines":3,"blank_lines":1,"not_blank_lines":2}
//           {"type":"error","name":"/t/b.c","path":"b.c","kind":"TFileOpenError","message":"Unable to open file ..."}
//           {"type":"summary","files":1,"size":12,"lines":3,"blank_lines":1,"not_blank_lines":2,"elapsed_ms":4,"errors":1}
//         "path" is the name below the mask's directory, or a listed name as listed ("" for an
//         error of no file); a name or path that is not valid UTF-8 has U+FFFD in "name" /
//         "path" and its bytes, base64, in "name_bytes" / "path_bytes"
//         with -l a file also has "language","code","comments","blanks", and one
//           {"type":"language","language":"C","files":1,"lines":3,"code":2,"comments":0,"blanks":1}
//         per language (in table order) comes before the summary; with --by-dir one
//           {"type":"directory","name":"/t/src","path":"src","files":1,"size":12,"lines":3,"blank_lines":1,"not_blank_lines":2}
//         per directory (with -l also "code","comments","blanks") comes after the language
//         rows. The rows of one kind add up to the summary: a sum of reports adds the rows
//         of a kind by "language" / "name" and every count key. With --unique a file whose
//         content an earlier file has also holds "duplicate_of" (and "duplicate_of_bytes")
//   csv   RFC 4180 rows ending in CR LF: the header "name,size,lines,blank_lines,not_blank_lines"
//         (with -l ",language,code,comments,blanks" too), then ",path"; one row per file
//         (not with -s); with -s and -l one row per language (name, size, blank_lines,
//         not_blank_lines and path empty); with --by-dir one row per directory instead of the
//         files; with -s last one row of totals with empty name, language and path (the order
//         of the json rows); errors go to standard error, as lines of the text form; on a terminal
//         the control characters of a name or path are shown as "?", as the text form shows them;
//         a duplicate (--unique) has no row
// --annotate (with -l, not with -s) hands each file's lines to Line before the file's File:
//   text  "NAME:LINE: CLASS LANGUAGE: TEXT" instead of the file block, CLASS padded to 7
//         ("code", "comment", "blank", "binary"; a Binary line shows no text):
//           /t/a.c:2: comment C: // why
//   json  {"type":"line","index":1,"name":"/t/a.c","line":2,"class":"comment","language":"C","text":"// why"}
//         (text not valid UTF-8: U+FFFD in "text", its bytes base64 in "text_bytes"), then the file object
//   csv   the header "name,line,class,language,text" and one row per line instead of the file
//         and directory rows
// --list-languages hands the table to LanguageList, one language a line:
//   text  "NAME: EXT EXT; filenames F F; interpreters I I; aliases A A" (extensions with a
//         leading "."; a group left out when empty)
//   json  {"type":"language_info","name":"C","aliases":[],"extensions":["c","h"],"filenames":[],"interpreters":[]}
//   csv   "name,extensions,filenames,interpreters,aliases", each list space-separated
// Everything goes through Brix::StdOutput(); once a write has failed nothing more is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Nolvex.DirectoryTotals.h"
#include "linecount/Nolvex.LanguageTotals.h"
#include "linecount/Nolvex.LineAnnotator.h"
#include "linecount/Nolvex.LineCounter.h"

namespace Brix {
class TBrixConsoleApp;
}

namespace Nolvex {

enum class TOutputFormat { ofText, ofJson, ofCsv };

// The values of --format, in the order of TOutputFormat.
inline constexpr std::string_view OutputFormatNames[] = {"text", "json", "csv"};

// One counted file. Index is its 1-based place in the list, as shown to the user.
struct TFileReport {
  std::size_t Index = 0;
  std::string_view Name{};
  std::string_view Path{};  // below the mask's directory; a listed name as listed
  TFileStats Stats{};
  const TFileLanguage* Language = nullptr;  // with -l
  // --unique: the earlier file of the same content, whose counts these are; "" for none.
  std::string_view DuplicateOf{};
};

// A file that could not be counted, or an error that belongs to no file (Index 0, empty
// Name, e.g. a malformed mask). Kind is the error's type name ("TFileOpenError").
// EndsRun: the run stops after it; otherwise it was skipped (--keep-going).
struct TErrorReport {
  std::size_t Index = 0;
  std::string_view Name;
  std::string_view Path;  // as a file's; "" for an error of no file
  std::string_view Kind;
  std::string_view Message;
  bool EndsRun = true;
};

// One line of a file, with --annotate.
struct TLineReport {
  std::size_t Index = 0;  // the file's
  std::string_view Name;  // the file's
  TAnnotatedLine Line;
};

// "code", "comment", "blank" or "binary".
std::string_view LineClassName(TLineClass lineClass);

struct TSummaryReport {
  TTotalStats Totals;
  std::int64_t ElapsedMs = 0;
  std::int64_t Errors = 0;  // files skipped because of an error
  const TLanguageTotals* Languages = nullptr;  // with -l
  const TDirectoryTotals* Directories = nullptr;  // with --by-dir
};

// What every writer is told about the run before Begin.
struct TReportSettings {
  bool Silent = false;  // -s: no per-file output, only the totals
  bool Languages = false;  // -l: each file's language and split, and the table by language
  bool Annotate = false;   // --annotate without -s: each file's lines
  std::optional<TLanguageOrder> Sort{};  // --sort: the language table's order; none: the default
  bool ByDirectory = false;  // --by-dir: the table by directory (csv: its rows instead of files)
};

class TReportWriter {
public:
  virtual ~TReportWriter() = default;

  // The search is done; fileCount names were found (0: nothing found).
  virtual void Begin(std::size_t fileCount) = 0;
  virtual void File(const TFileReport& file) = 0;
  virtual void Error(const TErrorReport& error) = 0;
  // The last call of a run that was not ended by an error.
  virtual void Summary(const TSummaryReport& summary) = 0;
  // With --annotate, before the file's File.
  virtual void Line(const TLineReport& line) = 0;
  // --list-languages: the whole call of the run.
  virtual void LanguageList() = 0;
};

// Today's output, byte for byte. The app shows the "No files found" hint and reads the
// command line for the summary.
class TTextReportWriter : public TReportWriter {
public:
  TTextReportWriter(Brix::TBrixConsoleApp& app, TReportSettings settings);
  void Begin(std::size_t fileCount) override;
  void File(const TFileReport& file) override;
  void Error(const TErrorReport& error) override;
  void Summary(const TSummaryReport& summary) override;
  void Line(const TLineReport& line) override;
  void LanguageList() override;

private:
  void WriteHeader(std::size_t index, std::string_view name);
  // A duplicate's block names the file it repeats instead of the counts.
  void WriteDuplicate(const TFileReport& file);
  void WriteLanguageTable(const TLanguageTotals& totals);
  void WriteDirectoryTable(const TDirectoryTotals& totals, const TTotalStats& sum);

  Brix::TBrixConsoleApp& app_;
  TReportSettings settings_;
  std::string countText_;  // the number of files found, grouped
  bool toTerminal_ = false;  // asked once: the header of every file depends on it
};

class TJsonReportWriter : public TReportWriter {
public:
  explicit TJsonReportWriter(TReportSettings settings);
  void Begin(std::size_t fileCount) override;
  void File(const TFileReport& file) override;
  void Error(const TErrorReport& error) override;
  void Summary(const TSummaryReport& summary) override;
  void Line(const TLineReport& line) override;
  void LanguageList() override;

private:
  // Appends ,"KEY":... and, for text that is not valid UTF-8, ,"KEY_bytes":...
  void AppendName(std::string_view key, std::string_view name);
  void AppendField(std::string_view key, std::int64_t value);
  // ,"size":..,"lines":..,"blank_lines":..,"not_blank_lines":..
  void AppendCounts(std::int64_t size, std::int64_t lines, std::int64_t blankLines, std::int64_t notBlankLines);
  void AppendSplit(const TLanguageCounts& counts);  // ,"code":..,"comments":..,"blanks":..
  void EndLine();  // writes the object in one piece and empties the buffer

  TReportSettings settings_;
  std::string line_;  // reused for every object: no allocation per file once grown
};

class TCsvReportWriter : public TReportWriter {
public:
  explicit TCsvReportWriter(TReportSettings settings);
  void Begin(std::size_t fileCount) override;
  void File(const TFileReport& file) override;
  void Error(const TErrorReport& error) override;
  void Summary(const TSummaryReport& summary) override;
  void Line(const TLineReport& line) override;
  void LanguageList() override;

private:
  void AppendCounts(std::int64_t size, std::int64_t lines, std::int64_t blankLines, std::int64_t notBlankLines);
  void AppendSplit(const TLanguageCounts& counts);  // ,CODE,COMMENTS,BLANKS
  // A name, path or line as a field; on a terminal its control characters shown as "?".
  void AppendShownField(std::string_view text);
  void EndRow(std::string_view path);  // ,PATH and the record's end
  void EndRecord();                    // the record's end, written

  TReportSettings settings_;
  std::string row_;  // reused for every row
  bool toTerminal_ = false;  // a name's control characters are then shown as "?"
};

// The writer of format.
std::unique_ptr<TReportWriter> MakeReportWriter(TOutputFormat format, Brix::TBrixConsoleApp& app,
                                                TReportSettings settings);

// The error line of the text form, "KIND: MESSAGE", on standard error (after what standard
// output holds so far has been written out, so the two keep their order on a terminal).
void WriteErrorToStderr(const TErrorReport& error);

}  // namespace Nolvex
