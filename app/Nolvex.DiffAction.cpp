// The --diff action of TApp: the files of the selection paired with the base's, each pair
// diffed and reported in order, then the totals.
#include <algorithm>
#include <exception>
#include <string>

#include "app/Nolvex.App.h"
#include "app/Nolvex.DiffWriter.h"
#include "app/Nolvex.FileList.h"
#include "console/Brix.Output.h"
#include "filesearch/Brix.FileSelection.h"
#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"
#include "treediff/Nolvex.TreeDiff.h"
#include "util/Brix.Error.h"
#include "util/Brix.WorkerCaps.h"

namespace Nolvex {

void TApp::PerformDiff() {
  const TReportSettings settings{AppParams.Silent, AppParams.Languages};
  const auto writer = MakeDiffWriter(AppParams.Format, *this, settings,
                                     MakeReportWriter(AppParams.Format, *this, settings));
  if (!Brix::IsExistingDirectory(AppParams.DiffBase)) {
    writer->Error({0, AppParams.DiffBase, {}, "TDiffBaseError",
                   "No directory \"" + AppParams.DiffBase + "\" to compare with", true});
    SetExitCode(ExitRunError);
    return;
  }
  const Brix::TFileSelection selection(AppParams.Selection);
  TWalkSettings walk{!AppParams.IgnoreFileSymlinks, !AppParams.IgnoreDirSymlinks,
                     AppParams.Selection.Empty() ? nullptr : &selection,
                     std::min(Platform::AvailableCpuCount(), Brix::MaxWalkWorkers)};
  // Lists are read first: one that cannot be had ends the run before any search.
  const Brix::TStringArray listed = ReadFileLists(AppParams.FilesFrom, AppParams.Files0From,
                                                  AppParams.KeepGoing ? &SkippedListEntries : nullptr);
  const std::vector<TSourceRoot> roots = MaskRoots(AppParams.FileMasks, AppParams.RecurseDepth);
  TDirectorySource newSource(roots, walk, {listed, {}});
  TDirectorySource oldSource(RerootedAt(roots, AppParams.DiffBase), walk,
                             {listed, Brix::GetAbsolutePath(AppParams.DiffBase)});
  const std::vector<TSourceFile> newFiles = newSource.ListFiles();
  const std::vector<TSourceFile> oldFiles = oldSource.ListFiles();
  for (const std::string& warning : selection.Warnings()) {
    Platform::WriteStderr("nolvex: warning: " + warning + std::string(Platform::LineEnd()));
  }
  const std::vector<TFilePair> pairs = PairFiles(oldFiles, newFiles);
  writer->Begin(pairs.size());
  std::int64_t skipped = 0;
  for (const TSkippedListEntry& entry : SkippedListEntries) {
    writer->Error({0, entry.Name, entry.Name, "TFileListError", entry.Message, false});
    ++skipped;
  }
  SkippedListEntries.clear();
  TDiffTotals totals;
  TDiffLanguageTotals languageTotals;
  bool ended = false;
  const unsigned threads = std::min(Platform::AvailableCpuCount(), Brix::MaxWorkers);
  DiffPairs(pairs, oldSource, newSource, AppParams.Languages, threads,
            [&](const TFilePair& pair, const TFileDiff* diff, std::exception_ptr error) {
              const TSourceFile& file = pair.New != nullptr ? *pair.New : *pair.Old;
              const std::string& name = file.Name;
              if (error) {
                try {
                  std::rethrow_exception(error);
                } catch (const std::exception& e) {
                  writer->Error({0, name, file.Path, Brix::ErrorKind(e), e.what(), !AppParams.KeepGoing});
                }
                if (!AppParams.KeepGoing) return !(ended = true);
                ++skipped;
                return !Brix::OutputFailed();
              }
              totals.Add(*diff);
              if (AppParams.Languages) languageTotals.Add(*diff);
              writer->File({name, *diff});
              return !Brix::OutputFailed();
            });
  if (ended) {
    SetExitCode(ExitRunError);
    return;
  }
  if (Brix::OutputFailed()) return;
  writer->Summary({totals, skipped, AppParams.Languages ? &languageTotals : nullptr});
  if (skipped > 0) SetExitCode(ExitRunError);
}

}  // namespace Nolvex
