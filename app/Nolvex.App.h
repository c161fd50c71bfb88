// app/Nolvex.App.h: the line-counting tool itself.
// TApp sets its metadata and defaults (Init), registers and reads the options of
// Nolvex.Options' table, finds the files of every mask and list, counts and reports each
// one in list order and closes with the summary; with --diff it compares the files with a
// base instead (Nolvex.DiffAction.cpp, reported by Nolvex.DiffWriter.h). Exit codes: 0
// normal (also help, version, "No files found"), 2 for every command-line error, 1 for an
// error that ends the run.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Nolvex.FileList.h"
#include "app/Nolvex.LanguageFilter.h"
#include "app/Nolvex.ReportWriter.h"
#include "cmdline/Brix.CmdLineTokenizer.h"
#include "filesearch/Brix.FileSelection.h"
#include "linecount/Nolvex.LineCounter.h"
#include "console/Brix.ColorChoice.h"
#include "console/Brix.ConsoleApp.h"
#include "filesearch/Brix.FoundFileList.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

class TDiffWriter;
class TFileSource;

// Process exit codes.
constexpr int ExitOk = 0;
constexpr int ExitRunError = 1;
constexpr int ExitUsageError = 2;

// The settings of one run, as the option table's readers fill them.
struct TAppParams {
  Brix::TStringArray FileMasks;
  bool IgnoreFileSymlinks = true;
  bool IgnoreDirSymlinks = true;
  std::uint8_t RecurseDepth = 50;
  bool Silent = false;
  bool ShowSummary = true;
  std::string ElapsedTimeStr;
  TOutputFormat Format = TOutputFormat::ofText;
  bool KeepGoing = false;  // a file that cannot be counted is reported and skipped
  bool Progress = false;   // a progress line on standard error, where it can be seen
  bool Languages = false;  // -l: code, comments and blanks by language
  bool Annotate = false;   // every line with its class (implies -l)
  Brix::TStringArray LanguageMappings;  // --lang-map MASK=NAME values, in order
  bool ListLanguages = false;           // the language table, then exit
  Brix::TFileSelectionRules Selection;  // which found files are kept
  std::string FilesFrom;                // a list of names, one a line; "" for none
  std::string Files0From;               // a NUL-separated list of names; "" for none
  Brix::TStringArray IncludeLanguages;  // count only files of these languages; empty: all
  Brix::TStringArray ExcludeLanguages;  // leave out files of these languages
  std::optional<TLanguageOrder> Sort;   // the table by language's order; none: the default
  std::optional<std::uint8_t> ByDirDepth;  // --by-dir: totals per directory this deep
  std::string DiffBase;                 // --diff: the base the selection is compared with; "" for none
  std::optional<std::string> Revision;     // --rev: count this git revision's files
  Brix::TColorChoice Color = Brix::TColorChoice::ccAuto;
  bool Unique = false;          // a file of an earlier file's content is counted once
  bool SumReports = false;      // the arguments are json reports to add up, not masks
  bool Help = false;            // -h, --help, -?
  bool HelpAll = false;         // the help, then the extension options
  bool Version = false;
  bool OpenRepository = false;  // --github
};

class TApp : public Brix::TBrixConsoleApp {
public:
  TApp();
  // For tests: the given arguments stand for the process's (program path excluded).
  explicit TApp(Brix::TArgv argv);

  void Init();
  void Run();
  void Done();

  // Registers the option table and lays out the help screen's option blocks.
  void RegisterOptions();
  void ProcessOptions();
  void ShowHelpAndTerminate(int exitCode);
  void ShowVersionAndTerminate(int exitCode);
  void ShowParseErrorsAndTerminate(std::string_view message, int exitCode);

  void PerformMainAction();
  // --diff: the selection compared with the base, reported by a diff writer.
  void PerformDiff();
  void DiffSources(TFileSource& oldSource, TFileSource& newSource, TDiffWriter& writer,
                   const Brix::TFileSelection& selection);
  // --sum-reports: the reports named by the arguments, added up and written as a -s run's.
  void SumReports();
  // The files of the masks and lists on disk, into FileList and PathRanges.
  void FindFiles();
  // The files the masks select in AppParams.Revision, named "REV:path"; their blobs into
  // RevisionBlobIds. Throws TRevisionError.
  void FindRevisionFiles();
  // --include-lang and --exclude-lang on the files of a revision (their blobs' heads).
  void FilterRevisionLanguages(const TLanguageChoice& languages);
  void ProcessFileList();
  void DisplaySummary();
  // The list names and directories --keep-going left out, as skipped errors (after Begin).
  void ReportSkippedListEntries();
  // An error that ends the run, in the form of the run's output.
  void ReportRunError(const TErrorReport& error);

  TAppParams AppParams;
  Brix::TFoundFileList FileList;
  TTotalStats Totals;
  TLanguageTotals LanguageTotals;  // with -l
  std::optional<TDirectoryTotals> DirectoryTotals;  // with --by-dir
  std::optional<TLanguageMap> LanguageMap;  // --lang-map, once the masks are known
  TPathRanges PathRanges;  // where each file's path begins in its name
  std::vector<std::string> RevisionBlobIds;  // with --rev: the blob of each file of FileList
  std::string RevisionWorkTree;              // with --rev: where git reads them
  std::string RepositoryUrl;
  std::unique_ptr<TReportWriter> Writer;  // set by ProcessOptions
  std::int64_t SkippedFiles = 0;          // errors that --keep-going passed over
  std::vector<TSkippedListEntry> SkippedListEntries;  // list names --keep-going left out
  std::vector<TSkippedListEntry> UnlistedDirs;        // directories --keep-going could not list
  bool RunEnded = false;                  // an error ended the run: no summary
};

// The process exit code; 0 when the program starts.
int ExitCode();
void SetExitCode(int code);

// The program entry: runs the one application object through its life and returns
// the process exit code. Errors that end the run are printed as "TYPE: MESSAGE".
int RunProgram(int argc, char** argv);

}  // namespace Nolvex
