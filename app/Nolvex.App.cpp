#include "app/Nolvex.App.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

#include "app/Nolvex.DuplicateFinder.h"
#include "app/Nolvex.LanguageMap.h"
#include "app/Nolvex.Options.h"
#include "app/Nolvex.OrderedLookAheadCounter.h"
#include "app/Nolvex.Progress.h"
#include "app/Nolvex.ReportSum.h"
#include "app/Nolvex.RevisionCounter.h"
#include "app/Nolvex.Settings.h"
#include "cmdline/Brix.CmdLineParser.h"
#include "console/Brix.ColorChoice.h"
#include "console/Brix.Console.h"
#include "console/Brix.Output.h"
#include "filesearch/Brix.FileSearcher.h"
#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"
#include "revision/Nolvex.RevisionFiles.h"
#include "util/Brix.Error.h"
#include "util/Brix.Timer.h"
#include "util/Brix.WorkerCaps.h"

namespace Nolvex {

namespace {

int processExitCode = ExitOk;

// Hands the annotated lines of the file being counted to the writer.
class TAnnotationForwarder final : public TLineSink {
public:
  explicit TAnnotationForwarder(TReportWriter& writer) : writer_(writer) {}
  void StartFile(std::size_t index, std::string_view name) {
    index_ = index;
    name_ = name;
  }
  void Line(const TAnnotatedLine& line) override { writer_.Line({index_, name_, line}); }

private:
  TReportWriter& writer_;
  std::size_t index_ = 0;
  std::string name_;
};

// "-" on POSIX, "-" or "/" where both start a short option.
std::string OptionSignsText() {
  std::string text;
  const std::string_view prefixes = Platform::ShortOptionPrefixes();
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    if (i > 0) text += " or ";
    text += '"';
    text += prefixes[i];
    text += '"';
  }
  return text;
}

}  // namespace

int ExitCode() { return processExitCode; }
void SetExitCode(int code) { processExitCode = code; }

TApp::TApp() : TBrixConsoleApp("TApp") {}

TApp::TApp(Brix::TArgv argv) : TBrixConsoleApp("TApp", std::move(argv)) {}

void TApp::Init() {
  AppName = "Nolvex";
  MajorVersion = 1;
  MinorVersion = 0;
  AppDate = {2021, 9, 20, 0, 0, 0, 0};
  SetAppFullNameFormat("%AppName% %MajorVersion%.%MinorVersion% [%OSShort% %Bits%-bit] (%AppDate%)");
  Description = "The program counts the lines of text in the given text files.";
  License.clear();
  Author = AuthorSetting();
  HomePage = HomePageSetting();
  RepositoryUrl = RepositoryUrlSetting();
  const std::string exe = GetExeShortName();
  TryHelpText = std::string(Brix::ENDL) + "Try \"" + exe + " --help for more info.";
  UsageText = std::string(Brix::ENDL) + "Usage: " + exe + " FILES [-ifsl] [-idsl] [-r=[X]] [-s] [-h] [-V] [--github]" +
              std::string(Brix::ENDL) + std::string(Brix::ENDL) +
              "Mandatory arguments to long options are mandatory for short options too." + std::string(Brix::ENDL) +
              "Options are <color=cyan>case-sensitive</color>. Options in square brackets are optional." +
              std::string(Brix::ENDL) + "All parameters that do not start with the " + OptionSignsText() +
              " sign are treated as <color=yellow>file names/masks</color>." + std::string(Brix::ENDL) +
              "Options and input files can be placed in any order, but -- (double dash)" + std::string(Brix::ENDL) +
              "indicates the end of parsing options and all subsequent parameters are treated as file names/masks." +
              std::string(Brix::ENDL) + std::string(Brix::ENDL) + "FILES - any combination of file names/masks.";
  AppParams = TAppParams{};
  Totals.Clear();
  LanguageTotals = TLanguageTotals{};
  DirectoryTotals.reset();
  PathRanges.clear();
  FileList.Clear();
}

void TApp::Run() {
  RegisterOptions();
  CmdLineParser->Parse();
  ProcessOptions();
  if (!Terminated) PerformMainAction();
}

void TApp::Done() {
  FileList.Clear();
  AppParams.FileMasks.clear();
}

void TApp::RegisterOptions() {
  auto& p = *CmdLineParser;
  p.SetParsingMode(Brix::TClpParsingMode::cpmCommandLine);
  p.SetUsageFormat(Brix::TClpUsageFormat::cufThreeColumns);
  p.SetAcceptAllNonOptions(true);
  RegisterOptionTable(p);
  OptionsText = HelpScreenOptionsText(p);
}

void TApp::ProcessOptions() {
  auto& p = *CmdLineParser;
  const std::string rejection = ReadOptionTable(p, AppParams);
  // --color acts before anything is shown, help and command-line errors included.
  Brix::ApplyColorChoice(AppParams.Color);
  if (p.ErrorCount() > 0) {
    ShowParseErrorsAndTerminate(p.ErrorsStr(), ExitUsageError);
    return;
  }
  if (GetArgumentCount() == 0 || AppParams.Help || AppParams.HelpAll) {
    ShowHelpAndTerminate(ExitOk);
    return;
  }
  if (AppParams.OpenRepository) {
    OpenUrl(RepositoryUrl);
    Terminate();  // nothing is counted, whatever else was given
    return;
  }
  if (AppParams.Version) {
    ShowVersionAndTerminate(ExitOk);
    return;
  }
  if (AppParams.Annotate) AppParams.Languages = true;
  // Language counts leave version-control metadata out, as language-aware counters do.
  AppParams.Selection.NoVcsDirs = AppParams.Languages;
  Writer = MakeReportWriter(AppParams.Format, *this,
                            {.Silent = AppParams.Silent,
                             .Languages = AppParams.Languages,
                             .Annotate = AppParams.Annotate && !AppParams.Silent,
                             .Sort = AppParams.Sort,
                             .ByDirectory = AppParams.ByDirDepth.has_value()});
  if (AppParams.ByDirDepth) DirectoryTotals.emplace(*AppParams.ByDirDepth);
  if (!rejection.empty()) {
    // A command-line error: exit 2, and nothing is counted.
    DisplayError(rejection);
    SetExitCode(ExitUsageError);
    Terminate();
    return;
  }
  // These read the attributes and the files on disk, which a revision's blobs are not.
  if (AppParams.Revision && !AppParams.SumReports &&
      (AppParams.Selection.NoVendored || AppParams.Selection.NoGenerated || AppParams.Unique)) {
    DisplayError("--rev does not combine with --no-vendored, --no-generated or --unique.");
    SetExitCode(ExitUsageError);
    Terminate();
    return;
  }
  if (AppParams.ListLanguages) {  // needs no mask, and counts nothing
    Writer->LanguageList();
    Terminate();
    return;
  }
  const int count = p.UnknownParamCount();
  for (int i = 0; i < count; ++i) AppParams.FileMasks.push_back(p.GetUnknownParam(i).Param);
  if (AppParams.SumReports && AppParams.FileMasks.empty()) {
    DisplayError("At least one report was expected!");
    SetExitCode(ExitUsageError);
    Terminate();
  } else if (AppParams.SumReports && !(AppParams.IncludeLanguages.empty() && AppParams.ExcludeLanguages.empty())) {
    // A report's summary holds no sizes by language: leaving languages out of it cannot be exact.
    DisplayError("--include-lang and --exclude-lang choose the files a run counts; a sum of reports counts none.");
    SetExitCode(ExitUsageError);
    Terminate();
  } else if (AppParams.FileMasks.empty() && AppParams.FilesFrom.empty() && AppParams.Files0From.empty()) {
    DisplayError("At least one file mask was expected!");
    SetExitCode(ExitUsageError);
    Terminate();
    return;
  }
  // The forms for scripts hold no colour, so a signal has none to reset in them: its
  // reset would end a json or csv output with an escape sequence.
  if (AppParams.Format != TOutputFormat::ofText) Brix::ApplyColorChoice(Brix::TColorChoice::ccNever);
}

void TApp::ShowHelpAndTerminate(int exitCode) {
  DisplayBanner();
  DisplayUsage();
  DisplayOptions();
  DisplayExtraInfo();
  if (AppParams.HelpAll) DisplayText(ExtensionOptionsText(*CmdLineParser));
  SetExitCode(exitCode);
  Terminate();
}

void TApp::ShowVersionAndTerminate(int exitCode) {
  DisplayBanner();
  SetExitCode(exitCode);
  Terminate();
}

void TApp::ShowParseErrorsAndTerminate(std::string_view message, int exitCode) {
  // Plain text, one line at a time, so that no CR of the CR LF joins reaches the output.
  if (!message.empty()) {
    for (const auto& line : Brix::SplitStr(message, Brix::ENDL)) Brix::WritePlainLine(line);
  }
  DisplayUsage();
  DisplayTryHelp();
  SetExitCode(exitCode);
  Terminate();
}

void TApp::PerformMainAction() {
  if (Terminated || (AppParams.FileMasks.empty() && AppParams.FilesFrom.empty() && AppParams.Files0From.empty()))
    return;
  if (AppParams.SumReports) {
    SumReports();
    return;
  }
  if (!AppParams.DiffBase.empty()) {
    PerformDiff();
    return;
  }
  Brix::StartTimer();
  if (AppParams.Revision) FindRevisionFiles();
  else FindFiles();
  if (FileList.Empty()) {
    Writer->Begin(0);
    ReportSkippedListEntries();
    // Text shows the hint and no summary; the forms for scripts a begin and a summary of zeros.
    Writer->Summary({Totals, 0, SkippedFiles, AppParams.Languages ? &LanguageTotals : nullptr});
    if (SkippedFiles > 0) SetExitCode(ExitRunError);
    return;
  }
  FileList.FinishAdding();
  ProcessFileList();
  FileList.Clear();
  if (RunEnded) return;
  // The time covers all per-file output: what is still buffered is written (and a slow
  // reader waited for) before the clock stops.
  Brix::FlushOutput();
  Brix::StopTimer();
  AppParams.ElapsedTimeStr = Brix::ElapsedTimeText();
  if (AppParams.ShowSummary && !Brix::OutputFailed()) DisplaySummary();
  if (SkippedFiles > 0) SetExitCode(ExitRunError);
}

void TApp::SumReports() {
  TReportSum sum;
  for (const std::string& source : AppParams.FileMasks) sum.AddReportFile(source);
  const bool languages = AppParams.Languages || sum.HasLanguages();
  const TLanguageTotals languageTotals = sum.LanguageTotals();
  // The reports' own rows: --by-dir's depth cannot regroup them.
  const bool directories = sum.HasDirectories();
  const TDirectoryTotals directoryTotals = sum.DirectoryTotals();
  // A sum knows totals and rows only: what a -s run prints, in the chosen form.
  Writer =
      MakeReportWriter(AppParams.Format, *this,
                       {.Silent = true, .Languages = languages, .Sort = AppParams.Sort, .ByDirectory = directories});
  Writer->Begin(static_cast<std::size_t>(sum.FoundFiles()));
  for (const TSummedError& error : sum.ErrorObjects())
    Writer->Error({0, error.Name, error.Path, error.Kind, error.Message, false});
  Writer->Summary({sum.Totals(), sum.ElapsedMs(), sum.Errors(), languages ? &languageTotals : nullptr,
                   directories ? &directoryTotals : nullptr});
  // As the run over all of them would end: a file skipped anywhere makes it exit 1.
  if (sum.Errors() > 0) SetExitCode(ExitRunError);
}

void TApp::FindFiles() {
  Brix::TBrixFileSearcher searcher;
  searcher.SetFileInfoMode(Brix::TFileInfoMode::fimNamesOnly);
  searcher.SetAcceptDirSymlinks(!AppParams.IgnoreDirSymlinks);
  searcher.SetAcceptFileSymlinks(!AppParams.IgnoreFileSymlinks);
  searcher.SetWalkWorkers(std::min(Platform::AvailableCpuCount(), Brix::MaxWalkWorkers));
  // Lists are read first: one that cannot be had ends the run before any search.
  const Brix::TStringArray listed =
      ReadFileLists(AppParams.FilesFrom, AppParams.Files0From, AppParams.KeepGoing ? &SkippedListEntries : nullptr);
  const Brix::TFileSelection selection(AppParams.Selection);
  if (!AppParams.Selection.Empty()) searcher.SetWalkFilter(&selection);
  // Without --keep-going a directory that cannot be listed is skipped silently, as it always was.
  if (AppParams.KeepGoing) {
    searcher.SetOnDirError([this](const std::string& dir, const std::string& reason) {
      UnlistedDirs.push_back({dir, Brix::TDirListError(dir, reason).what()});
    });
  }
  for (const auto& mask : AppParams.FileMasks) searcher.AddInput(mask, AppParams.RecurseDepth);
  // A file's path is its name less its item's directory; an item that found nothing
  // leaves a range that the next one covers.
  searcher.Search(FileList, [&](Brix::TFSItem& item, Brix::TFoundFileList&, std::size_t from) {
    PathRanges.push_back({from, Brix::JoinPath(Brix::Trim(item.Dir), "")});
  });
  for (const std::string& warning : selection.Warnings()) {
    Platform::WriteStderr("nolvex: warning: " + warning + std::string(Platform::LineEnd()));
  }
  // Listed names as given, after the masks' files; their path is the name as listed.
  PathRanges.push_back({FileList.Size(), std::string()});
  for (const std::string& name : listed) FileList.AppendPath(name, Platform::PathDelimiters());
  const TLanguageChoice languages(AppParams.IncludeLanguages, AppParams.ExcludeLanguages);
  LanguageMap.emplace(AppParams.LanguageMappings, AppParams.FileMasks);
  if (!languages.Empty())
    languages.Filter(FileList, PathRanges, LanguageMap->Empty() ? nullptr : &*LanguageMap,
                     Platform::AvailableCpuCount());
}

void TApp::FindRevisionFiles() {
  const std::string& revision = *AppParams.Revision;
  // The work tree is the first mask's; every mask's directory must lie in it.
  std::vector<std::pair<std::string, std::string>> items;  // directory, name mask
  for (const std::string& mask : AppParams.FileMasks)
    items.emplace_back(Brix::GetDirPart(Brix::GetAbsolutePath(mask)), Brix::GetNamePart(mask));
  TRevisionFiles files;
  files.Open(items.front().first, revision);
  const TRevisionSelection selection(AppParams.Selection);
  const std::string namePrefix = revision + ":";
  std::vector<std::uint32_t> selected;
  std::vector<std::string> places;  // each mask's directory below the work tree, for --lang-map
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::optional<std::string> place = files.PlaceOf(items[i].first);
    if (!place) {
      throw TRevisionError("The directory of the mask \"" + AppParams.FileMasks[i] + "\" is outside the work tree \"" +
                           files.WorkTree() + "\"");
    }
    places.push_back(*place);
    const std::string_view mask = Brix::Trim(items[i].second);
    if (mask.empty()) continue;  // as a walk skips a blank mask
    selected.clear();
    files.Select(*place, mask, AppParams.RecurseDepth, selection, selected);
    PathRanges.push_back({FileList.Size(), namePrefix + (place->empty() ? std::string() : *place + "/")});
    for (const std::uint32_t index : selected) {
      const Brix::TRevisionFile& file = files.Files()[index];
      const std::size_t nameStart = file.Path.rfind('/') + 1;
      const std::uint32_t dir = FileList.AddDirectory(namePrefix + file.Path.substr(0, nameStart));
      FileList.Append(dir, std::string_view(file.Path).substr(nameStart));
      RevisionBlobIds.push_back(file.BlobId);
    }
  }
  RevisionWorkTree = files.WorkTree();
  // A rule's path is the one below its mask's directory, as on disk.
  LanguageMap.emplace(AppParams.LanguageMappings, namePrefix, places);
  const TLanguageChoice languages(AppParams.IncludeLanguages, AppParams.ExcludeLanguages);
  if (!languages.Empty()) FilterRevisionLanguages(languages);
}

void TApp::FilterRevisionLanguages(const TLanguageChoice& languages) {
  // The heads of the files whose choice waits for their first bytes, read first through one
  // stream: the filter then reads them from memory on any thread.
  const TLanguageMap* map = LanguageMap->Empty() ? nullptr : &*LanguageMap;
  std::vector<std::size_t> unnamed;
  std::vector<std::size_t> headSizes;
  std::vector<std::string> ids;
  std::string name;
  for (std::size_t i = 0; i < FileList.Size(); ++i) {
    const TNameLanguage byName = LanguageByMapOrName(FileList, i, map, name);
    if (!languages.NeedsHead(byName)) continue;
    unnamed.push_back(i);
    headSizes.push_back(LanguageHeadSize(byName));
    ids.push_back(RevisionBlobIds[i]);
  }
  std::unordered_map<std::size_t, std::string> heads;
  if (!unnamed.empty()) {
    Brix::TBlobStream stream;
    std::string error;
    if (!stream.Start(RevisionWorkTree, std::move(ids), error)) throw TRevisionError(error);
    std::vector<unsigned char> head(MaxLanguageHeadSize());
    for (std::size_t k = 0; k < unnamed.size(); ++k) {
      const std::size_t index = unnamed[k];
      const std::size_t want = headSizes[k];
      std::int64_t size = 0;
      if (!stream.Next(size, error))
        throw TRevisionError(error.empty() ? "git gave fewer blobs than asked for" : error);
      std::size_t got = 0;
      for (std::int64_t n = 1; n > 0 && got < want; got += static_cast<std::size_t>(n)) {
        n = stream.Read(head.data() + got, want - got, error);
        if (n < 0) throw TRevisionError(error);
      }
      heads.emplace(index, std::string(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(got)));
    }
    std::int64_t size = 0;
    if (stream.Next(size, error) || !error.empty() || !stream.Finish(error)) throw TRevisionError(error);
  }
  std::vector<std::size_t> kept;
  languages.Filter(
      FileList, PathRanges, map, Platform::AvailableCpuCount(),
      [&heads](std::size_t index, unsigned char* head, std::size_t size) -> std::optional<std::size_t> {
        const std::string& bytes = heads.at(index);
        const std::size_t n = std::min(size, bytes.size());
        std::copy_n(bytes.data(), n, head);
        return n;
      },
      &kept);
  std::vector<std::string> keptIds;
  keptIds.reserve(kept.size());
  for (const std::size_t index : kept) keptIds.push_back(std::move(RevisionBlobIds[index]));
  RevisionBlobIds = std::move(keptIds);
}

void TApp::ProcessFileList() {
  const std::size_t count = FileList.Size();
  if (count == 0) return;
  Writer->Begin(count);
  ReportSkippedListEntries();
  // On a terminal the user sees each block as it is done, not in 64 KiB bursts (whatever
  // --color says: that changes the colours, not where the output goes).
  const bool toTerminal = Platform::StdoutIsTerminal();
  if (toTerminal) Brix::FlushOutput();
  // Progress only where nothing else is shown per file on the terminal, and only where
  // someone sees it; erased before any other text reaches the terminal.
  std::optional<TProgressMeter> progress;
  if (AppParams.Progress && (AppParams.Silent || AppParams.Format != TOutputFormat::ofText) &&
      Platform::StderrIsTerminal())
    progress.emplace(count);
  const bool outputPerFile = toTerminal && !AppParams.Silent;

  // Annotated lines are written while their file is counted: one file at a time, on this thread.
  const bool annotate = AppParams.Annotate && !AppParams.Silent;
  const TLanguageMap* languageMap = LanguageMap && !LanguageMap->Empty() ? &*LanguageMap : nullptr;
  // Files on disk, or the blobs of a revision: the same outcomes, taken in list order.
  std::optional<TOrderedLookAheadCounter> diskCounter;
  std::optional<TRevisionCounter> revisionCounter;
  if (AppParams.Revision) {
    revisionCounter.emplace(FileList, AppParams.Revision->size() + 1, std::move(RevisionBlobIds), RevisionWorkTree,
                            AppParams.Languages, languageMap, annotate ? 1 : 0);
  } else {
    diskCounter.emplace(FileList, annotate ? 1 : 0,
                        AppParams.Languages ? LanguagesLookAheadPerWorker : DefaultLookAheadPerWorker,
                        AppParams.Languages, languageMap, AppParams.Selection.NoGenerated);
  }
  TAnnotationForwarder forwarder(*Writer);
  if (annotate) {
    if (revisionCounter) revisionCounter->SetLineSink(&forwarder);
    else diskCounter->SetLineSink(&forwarder);
  }
  std::string name;       // reused: a full name is built only to be printed
  std::size_t range = 0;  // the path range of file i
  std::string original;   // --unique: the name of the file a duplicate repeats
  std::optional<TDuplicateFinder> duplicates;
  if (AppParams.Unique)
    duplicates.emplace([this](std::size_t index) {
      std::string full;
      FileList.GetFullName(index, full);
      return full;
    });
  for (std::size_t i = 0; i < count; ++i) {
    while (range + 1 < PathRanges.size() && PathRanges[range + 1].From <= i) ++range;
    if (annotate) {
      FileList.GetFullName(i, name);
      forwarder.StartFile(i + 1, name);
    }
    // counted ahead by the workers, taken in list order
    TFileOutcome outcome = revisionCounter ? revisionCounter->Take(i) : diskCounter->Take(i);
    if (outcome.Skipped) {  // vanished, or no longer a file: silently
      if (progress) progress->Advance(0);
      continue;
    }
    if (progress && (outcome.Error || outputPerFile)) progress->Clear();
    FileList.GetFullName(i, name);
    const std::string_view prefix = range < PathRanges.size() ? PathRanges[range].Prefix : std::string_view();
    const std::size_t pathStart = name.starts_with(prefix) ? prefix.size() : 0;
    const std::string_view path = std::string_view(name).substr(pathStart);
    if (outcome.Error) {
      try {
        std::rethrow_exception(outcome.Error);
      } catch (const std::exception& error) {
        Writer->Error({i + 1, name, path, Brix::ErrorKind(error), error.what(), !AppParams.KeepGoing});
      }
      if (!AppParams.KeepGoing) {
        RunEnded = true;
        SetExitCode(ExitRunError);
        return;
      }
      ++SkippedFiles;
    } else if (const auto earlier = duplicates ? duplicates->Check(i, outcome.Stats.Size) : std::nullopt) {
      FileList.GetFullName(*earlier, original);
      Writer->File({i + 1, name, path, outcome.Stats, AppParams.Languages ? &outcome.Language : nullptr, original});
    } else {
      Totals.AddFileStats(outcome.Stats, true);
      const TFileLanguage* language = AppParams.Languages ? &outcome.Language : nullptr;
      if (language != nullptr) LanguageTotals.Add(*language);
      if (DirectoryTotals) DirectoryTotals->Add(name, pathStart, FileList.DirIndexOf(i), outcome.Stats, language);
      Writer->File({i + 1, name, path, outcome.Stats, language});
    }
    if (toTerminal) Brix::FlushOutput();
    if (Brix::OutputFailed()) return;  // nobody can read the rest; the entry reports it
    if (progress) progress->Advance(outcome.Error ? 0 : outcome.Stats.Size);
  }
}

void TApp::DisplaySummary() {
  Writer->Summary({Totals, Brix::ElapsedMs(), SkippedFiles, AppParams.Languages ? &LanguageTotals : nullptr,
                   DirectoryTotals ? &*DirectoryTotals : nullptr});
}

void TApp::ReportSkippedListEntries() {
  for (const TSkippedListEntry& entry : SkippedListEntries) {
    Writer->Error({0, entry.Name, entry.Name, "TFileListError", entry.Message, false});
    ++SkippedFiles;
  }
  SkippedListEntries.clear();
  for (const TSkippedListEntry& dir : UnlistedDirs) {
    // Its path, as a file's, is what follows the directory of the mask that reached it.
    std::string_view path = dir.Name;
    for (const auto& range : PathRanges) {
      if (!range.Prefix.empty() && path.starts_with(range.Prefix)) {
        path.remove_prefix(range.Prefix.size());
        break;
      }
    }
    Writer->Error({0, dir.Name, path, "TDirListError", dir.Message, false});
    ++SkippedFiles;
  }
  UnlistedDirs.clear();
}

void TApp::ReportRunError(const TErrorReport& error) {
  if (Writer) {
    Writer->Error(error);
    return;
  }
  Brix::FlushOutput();
  Brix::WritePlainLine(std::string(error.Kind) + ": " + std::string(error.Message));
}

int RunProgram(int argc, char** argv) {
  Platform::FitAllocatorToAddressSpace();
  Platform::SetProcessArgs(argc, argv);
  SetExitCode(ExitOk);
  {
    auto app = std::make_unique<TApp>();
    try {
      app->Init();
      app->Run();
      app->Done();
    } catch (const std::bad_alloc&) {
      // A tree too big even for the compact list: its memory goes first, so that the error
      // can be written; nothing of it is reported as counted.
      app->FileList.Clear();
      app->ReportRunError({0, {}, {}, "bad_alloc", "Not enough memory to go on", true});
      SetExitCode(ExitRunError);
    } catch (const std::exception& error) {
      // A list entry that is no file names that file, as it does when --keep-going skips it.
      const auto* listError = dynamic_cast<const TFileListError*>(&error);
      const auto* dirError = dynamic_cast<const Brix::TDirListError*>(&error);
      const auto* handlesError = dynamic_cast<const Brix::TOutOfHandlesError*>(&error);
      const std::string entry = listError != nullptr      ? listError->Entry()
                                : dirError != nullptr     ? dirError->Name()
                                : handlesError != nullptr ? handlesError->Name()
                                                          : std::string();
      app->ReportRunError({0, entry, entry, Brix::ErrorKind(error), error.what(), true});
      SetExitCode(ExitRunError);
    }
  }
  Brix::FlushOutput();
  if (Brix::OutputFailed()) {
    // A broken pipe ends quietly; any other failed write is an error, never a success.
    if (!Brix::OutputBrokenPipe())
      Platform::WriteStderr("nolvex: write error: " + Brix::OutputFailureReason() + std::string(Platform::LineEnd()));
    SetExitCode(ExitRunError);
  }
  return ExitCode();
}

}  // namespace Nolvex
