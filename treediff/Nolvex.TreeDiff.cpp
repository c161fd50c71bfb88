#include "treediff/Nolvex.TreeDiff.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Platform.h"
#include "util/Brix.WorkerPool.h"

namespace Nolvex {

namespace {

// Pairs diffed ahead of the caller per thread: the threads wait for the slowest at the end
// of each batch, and a revision starts its blob streams once a batch. 200 000 files, 5 %
// edited, 12 threads on a loaded machine: 256 a thread 0.91 s against a directory and 1.57 s
// against a revision, 1024 a thread 0.66 s and 1.06 s (about 30 MB of small blobs a batch).
constexpr std::size_t PairsPerThread = 1024;

struct TPathKey {
  std::size_t Root;
  std::string_view Path;
  friend bool operator==(const TPathKey&, const TPathKey&) = default;
};

struct TPathKeyHash {
  std::size_t operator()(const TPathKey& key) const {
    return std::hash<std::string_view>{}(key.Path) ^ (key.Root * 0x9E3779B97F4A7C15ull);
  }
};

}  // namespace

std::vector<TFilePair> PairFiles(const std::vector<TSourceFile>& oldFiles, const std::vector<TSourceFile>& newFiles) {
  std::unordered_map<TPathKey, std::size_t, TPathKeyHash> oldByPath;
  oldByPath.reserve(oldFiles.size());
  for (std::size_t i = 0; i < oldFiles.size(); ++i) oldByPath.emplace(TPathKey{oldFiles[i].Root, oldFiles[i].Path}, i);
  std::vector<bool> paired(oldFiles.size());
  std::vector<TFilePair> pairs;
  pairs.reserve(std::max(oldFiles.size(), newFiles.size()));
  for (const TSourceFile& file : newFiles) {
    const auto found = oldByPath.find({file.Root, file.Path});
    const TSourceFile* old = nullptr;
    if (found != oldByPath.end() && !paired[found->second]) {
      paired[found->second] = true;
      old = &oldFiles[found->second];
    }
    pairs.push_back({old, &file});
  }
  for (std::size_t i = 0; i < oldFiles.size(); ++i) {
    if (!paired[i]) pairs.push_back({&oldFiles[i], nullptr});
  }
  return pairs;
}

void DiffPairs(const std::vector<TFilePair>& pairs, TFileSource& oldSource, TFileSource& newSource, bool languages,
               unsigned threads, const TPairDoneFunc& done, const TPairLanguageFunc& forced) {
  threads = std::max(threads, 1u);
  const std::size_t block = PairsPerThread * threads;
  std::vector<std::optional<TFileDiff>> diffs(block);
  std::vector<std::exception_ptr> errors(block);
  for (std::size_t first = 0; first < pairs.size(); first += block) {
    const std::size_t count = std::min(block, pairs.size() - first);
    std::vector<const TSourceFile*> oldOpened, newOpened;
    for (std::size_t job = 0; job < count; ++job) {
      const TFilePair& pair = pairs[first + job];
      if (pair.New != nullptr) newOpened.push_back(pair.New);
      if (pair.Old != nullptr && (pair.New == nullptr || !SameContentIds(*pair.Old, *pair.New)))
        oldOpened.push_back(pair.Old);
    }
    oldSource.Prepare(oldOpened);
    newSource.Prepare(newOpened);
    // Each job fills its own slot; an error stays in the slot, to be told in its place.
    Brix::RunJobs(count, threads, [&](Brix::TJobQueue& jobs, bool startedThread) {
      // Opening and closing on many threads contend on one descriptor table otherwise.
      if (startedThread) Platform::UseOwnFileContext();
      TDiffScratch scratch;
      for (std::size_t job = 0; jobs.Next(job);) {
        const TFilePair& pair = pairs[first + job];
        diffs[job].reset();
        errors[job] = nullptr;
        try {
          const TDiffLanguages split{languages, languages && forced ? forced(pair) : std::nullopt};
          diffs[job] = DiffFilePair({&oldSource, pair.Old}, {&newSource, pair.New}, split, scratch);
        } catch (...) {
          errors[job] = std::current_exception();
        }
      }
    });
    for (std::size_t job = 0; job < count; ++job) {
      if (!done(pairs[first + job], diffs[job] ? &*diffs[job] : nullptr, errors[job])) return;
    }
  }
}

void TDiffTotals::Add(const TFileDiff& file) {
  switch (file.Status) {
    case TDiffStatus::dsSame:
      ++Files.Same;
      break;
    case TDiffStatus::dsModified:
      ++Files.Modified;
      break;
    case TDiffStatus::dsAdded:
      ++Files.Added;
      break;
    case TDiffStatus::dsRemoved:
      ++Files.Removed;
      break;
  }
  Lines.Add(file.Lines);
  Code.Add(file.Code);
  Comments.Add(file.Comments);
  Blanks.Add(file.Blanks);
  if (file.Approximate) ++Approximate;
}

void TDiffLanguageTotals::Add(const TFileDiff& file) {
  const auto at = std::find(ids_.begin(), ids_.end(), file.Language);
  if (at != ids_.end()) {
    rows_[static_cast<std::size_t>(at - ids_.begin())].Totals.Add(file);
    return;
  }
  ids_.push_back(file.Language);
  rows_.push_back({LanguageName(file.Language), {}});
  rows_.back().Totals.Add(file);
}

std::vector<TDiffLanguageRow> TDiffLanguageTotals::Rows() const {
  std::vector<TDiffLanguageRow> rows = rows_;
  const auto newCode = [](const TDiffLanguageRow& row) {
    return row.Totals.Code.Same + row.Totals.Code.Modified + row.Totals.Code.Added;
  };
  std::sort(rows.begin(), rows.end(), [&](const TDiffLanguageRow& a, const TDiffLanguageRow& b) {
    if (newCode(a) != newCode(b)) return newCode(a) > newCode(b);
    return a.Language < b.Language;
  });
  return rows;
}

}  // namespace Nolvex
