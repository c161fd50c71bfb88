// The --diff action of TApp: the files of the selection paired with the base's, each pair
// diffed and reported in order, then the totals.
#include <algorithm>
#include <exception>
#include <string>

#include "app/Nolvex.App.h"
#include "app/Nolvex.DiffWriter.h"
#include "app/Nolvex.FileList.h"
#include "app/Nolvex.LanguageMap.h"
#include "console/Brix.Output.h"
#include "filesearch/Brix.FileSelection.h"
#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"
#include "treediff/Nolvex.RevisionSource.h"
#include "treediff/Nolvex.TreeDiff.h"
#include "util/Brix.Error.h"
#include "util/Brix.WorkerCaps.h"

namespace Nolvex {

namespace {

// What BASE names: "git:REV" a revision; else a directory when one exists, a revision when not.
constexpr std::string_view RevisionPrefix = "git:";

}  // namespace

void TApp::PerformDiff() {
  const TReportSettings settings{AppParams.Silent, AppParams.Languages};
  const auto writer =
      MakeDiffWriter(AppParams.Format, *this, settings, MakeReportWriter(AppParams.Format, *this, settings));
  const std::string& base = AppParams.DiffBase;
  const Brix::TFileSelection selection(AppParams.Selection);
  TWalkSettings walk{!AppParams.IgnoreFileSymlinks, !AppParams.IgnoreDirSymlinks,
                     AppParams.Selection.Empty() ? nullptr : &selection,
                     std::min(Platform::AvailableCpuCount(), Brix::MaxWalkWorkers)};
  // A revision's listing is judged by the same rules, but its paths' attributes are not the disk's.
  TWalkSettings revisionWalk = walk;
  if (walk.Filter != nullptr) revisionWalk.Filter = &selection.ForListings();
  // Lists are read first: one that cannot be had ends the run before any search.
  const Brix::TStringArray listed =
      ReadFileLists(AppParams.FilesFrom, AppParams.Files0From, AppParams.KeepGoing ? &SkippedListEntries : nullptr);
  const std::vector<TSourceRoot> roots = MaskRoots(AppParams.FileMasks, AppParams.RecurseDepth);
  try {
    // --rev: the selection is that revision's files, so that two revisions are compared.
    std::unique_ptr<TFileSource> newSource;
    if (AppParams.Revision) {
      newSource = std::make_unique<TRevisionSource>(*AppParams.Revision, roots, revisionWalk);
    } else {
      newSource = std::make_unique<TDirectorySource>(roots, walk, TListedNames{listed, {}});
    }
    std::unique_ptr<TFileSource> oldSource;
    if (!base.starts_with(RevisionPrefix) && Brix::IsExistingDirectory(base)) {
      oldSource = std::make_unique<TDirectorySource>(RerootedAt(roots, base), walk,
                                                     TListedNames{listed, Brix::GetAbsolutePath(base)});
    } else {
      const std::string revision = base.starts_with(RevisionPrefix) ? base.substr(RevisionPrefix.size()) : base;
      oldSource = std::make_unique<TRevisionSource>(revision, roots, revisionWalk);
    }
    DiffSources(*oldSource, *newSource, *writer, selection);
  } catch (const TRevisionError& error) {
    // Never a partial result presented as complete: the run ends with the error.
    writer->Error({0, base, {}, error.Kind(), error.what(), true});
    SetExitCode(ExitRunError);
  }
}

void TApp::DiffSources(TFileSource& oldSource, TFileSource& newSource, TDiffWriter& writer,
                       const Brix::TFileSelection& selection) {
  const std::vector<TSourceFile> newFiles = newSource.ListFiles();
  const std::vector<TSourceFile> oldFiles = oldSource.ListFiles();
  for (const std::string& warning : selection.Warnings()) {
    Platform::WriteStderr("nolvex: warning: " + warning + std::string(Platform::LineEnd()));
  }
  const std::vector<TFilePair> pairs = PairFiles(oldFiles, newFiles);
  writer.Begin(pairs.size());
  std::int64_t skipped = 0;
  for (const TSkippedListEntry& entry : SkippedListEntries) {
    writer.Error({0, entry.Name, entry.Name, "TFileListError", entry.Message, false});
    ++skipped;
  }
  SkippedListEntries.clear();
  TDiffTotals totals;
  TDiffLanguageTotals languageTotals;
  bool ended = false;
  const unsigned threads = std::min(Platform::AvailableCpuCount(), Brix::MaxWorkers);
  // --lang-map by the path the pair has in the selection, so that both sides get one language.
  TLanguageMap languageMap(AppParams.LanguageMappings, AppParams.FileMasks);
  languageMap.SetAttributes(selection.LanguageAttributes());
  const std::vector<TSourceRoot> roots = MaskRoots(AppParams.FileMasks, AppParams.RecurseDepth);
  TPairLanguageFunc forced;
  if (!languageMap.Empty()) {
    forced = [&](const TFilePair& pair) {
      if (pair.New != nullptr) return languageMap.Find(pair.New->Name);
      const TSourceFile& file = *pair.Old;
      if (file.Root >= roots.size()) return languageMap.Find(file.Path);  // a listed name
      return languageMap.Find(Brix::GetAbsolutePath(Brix::JoinPath(roots[file.Root].Dir, file.Path)));
    };
  }
  DiffPairs(
      pairs, oldSource, newSource, AppParams.Languages, threads,
      [&](const TFilePair& pair, const TFileDiff* diff, std::exception_ptr error) {
        const TSourceFile& file = pair.New != nullptr ? *pair.New : *pair.Old;
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            writer.Error({0, file.Name, file.Path, Brix::ErrorKind(e), e.what(), !AppParams.KeepGoing});
          }
          if (!AppParams.KeepGoing) return !(ended = true);
          ++skipped;
          return !Brix::OutputFailed();
        }
        totals.Add(*diff);
        if (AppParams.Languages) languageTotals.Add(*diff);
        writer.File({file.Name, *diff});
        return !Brix::OutputFailed();
      },
      forced);
  if (ended) {
    SetExitCode(ExitRunError);
    return;
  }
  if (Brix::OutputFailed()) return;
  writer.Summary({totals, skipped, AppParams.Languages ? &languageTotals : nullptr});
  if (skipped > 0) SetExitCode(ExitRunError);
}

}  // namespace Nolvex
