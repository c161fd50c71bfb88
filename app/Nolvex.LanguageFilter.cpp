#include "app/Nolvex.LanguageFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <span>
#include <utility>

#include "linecount/Nolvex.ContentRules.h"
#include "linecount/Nolvex.LanguageTally.h"
#include "platform/Platform.h"
#include "util/Brix.Unicode.h"
#include "util/Brix.WorkerPool.h"

namespace Nolvex {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Brix::AsciiLower(c);
  return lower;
}

// Every name a language answers to, lower case, with its language: the names, then the
// aliases, in the order a mode line tries them.
std::vector<std::pair<std::string, TLanguageId>> LanguageKeys() {
  std::vector<std::pair<std::string, TLanguageId>> keys;
  const auto table = LanguageTable();
  for (std::size_t i = 0; i < table.size(); ++i) keys.emplace_back(Lower(table[i].Name), static_cast<TLanguageId>(i));
  for (std::size_t i = 0; i < table.size(); ++i)
    for (const std::string_view alias : table[i].Aliases) keys.emplace_back(Lower(alias), static_cast<TLanguageId>(i));
  keys.emplace_back(Lower(LanguageName(OtherLanguage)), OtherLanguage);
  return keys;
}

// Levenshtein distance: insertions, deletions and substitutions, one each.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substituted = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      diagonal = row[j];
      row[j] = std::min({substituted, row[j] + 1, row[j - 1] + 1});
    }
  }
  return row[b.size()];
}

// Enough of a file's start for its first line as the tally reads it (a byte-order mark and
// FirstLineLimit UTF-16 units) and for the NUL that makes it Binary.
constexpr std::size_t HeadSize = std::max(4 + 2 * TLanguageTally::FirstLineLimit, BinaryProbeSize);
// For a name with content rules: a byte-order mark and the head they read.
constexpr std::size_t RulesHeadSize = std::max(HeadSize, 4 + ContentHeadSize);

// The first bytes of the file at index of list, read from disk into head; name is reused.
std::optional<std::size_t> ReadHeadFromDisk(const Brix::TFoundFileList& list, std::size_t index, std::string& name,
                                            unsigned char* head, std::size_t headSize) {
  list.GetFullName(index, name);
  std::string reason;
  bool vanished = false;
  const Platform::TFileIdentity* listedDir = list.ListedIdentity(list.DirIndexOf(index));
  const std::unique_ptr<Platform::TReadFile> file =
      listedDir != nullptr ? Platform::FileSystem().OpenListedForCounting(name, *listedDir, reason, vanished)
                           : Platform::FileSystem().OpenReadForCounting(name, reason);
  if (!file) return std::nullopt;
  std::size_t size = 0;
  for (std::int64_t got = 1; got > 0 && size < headSize; size += static_cast<std::size_t>(got)) {
    got = file->Read(head + size, headSize - size, reason);
    if (got < 0) return std::nullopt;
  }
  return size;
}

// The language counting will give a file from its first bytes: known (the one a mapping or
// its name gave) unless they make it Binary, else by its first line.
TLanguageId LanguageByHead(std::span<const unsigned char> head, const TNameLanguage& known) {
  TLanguageTally tally(known);
  tally.Feed(head);
  if (head.size() < LanguageHeadSize(known)) tally.Finish();  // the whole file: its last line may have no line end
  return tally.Language();
}

}  // namespace

std::string ClosestLanguagesNote(std::string_view name) {
  static const auto keys = LanguageKeys();
  const std::string lower = Lower(name);
  std::size_t best = SIZE_MAX;
  std::vector<TLanguageId> closest;
  for (const auto& [key, id] : keys) {
    const std::size_t distance = EditDistance(lower, key);
    if (distance < best) {
      best = distance;
      closest.clear();
    }
    if (distance == best && std::find(closest.begin(), closest.end(), id) == closest.end()) closest.push_back(id);
  }
  std::vector<std::string_view> names;
  for (const TLanguageId id : closest) names.push_back(LanguageName(id));
  std::sort(names.begin(), names.end(),
            [](std::string_view a, std::string_view b) { return Brix::CompareNamesForOrder(a, b) < 0; });
  constexpr std::size_t MaxNames = 5;  // a handful to choose from, not a list to read
  if (names.size() > MaxNames) names.resize(MaxNames);
  std::string note = "did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) note += i + 1 == names.size() ? " or " : ", ";
    note += names[i];
  }
  note += '?';
  return note;
}

bool CheckLanguageValue(std::string_view value, std::string& note) {
  if (LookUpLanguage(value)) return true;
  note = ClosestLanguagesNote(value);
  return false;
}

TLanguageChoice::TLanguageChoice(const Brix::TStringArray& include, const Brix::TStringArray& exclude) {
  for (const std::string& name : include)
    if (const auto id = LookUpLanguage(name)) include_.push_back(*id);
  for (const std::string& name : exclude)
    if (const auto id = LookUpLanguage(name)) exclude_.push_back(*id);
}

bool TLanguageChoice::Keeps(TLanguageId language) const {
  if (!include_.empty() && std::find(include_.begin(), include_.end(), language) == include_.end()) return false;
  return std::find(exclude_.begin(), exclude_.end(), language) == exclude_.end();
}

std::size_t LanguageHeadSize(const TNameLanguage& name) { return name.Decided() ? HeadSize : RulesHeadSize; }

std::size_t MaxLanguageHeadSize() { return RulesHeadSize; }

TNameLanguage LanguageByMapOrName(const Brix::TFoundFileList& list, std::size_t index, const TLanguageMap* map,
                                  std::string& name) {
  if (map != nullptr) {
    list.GetFullName(index, name);
    if (const auto mapped = map->Find(name)) return TNameLanguage(mapped);
    if (NameMayTakePathRule(list.NameOf(index))) return LanguageByFileName(name);
  }
  if (NameMayTakePathRule(list.NameOf(index))) {
    list.GetFullName(index, name);
    return LanguageByFileName(name);
  }
  return LanguageByFileName(list.NameOf(index));
}

bool TLanguageChoice::NeedsHead(const TNameLanguage& known) const {
  return !known.Decided() || !known.Language || Keeps(*known.Language) != Keeps(BinaryLanguage);
}

void TLanguageChoice::Filter(Brix::TFoundFileList& list, TPathRanges& ranges, const TLanguageMap* map,
                             unsigned threads) const {
  const THeadRead fromDisk = [&list](std::size_t index, unsigned char* head, std::size_t size) {
    thread_local std::string name;  // each filtering thread's own
    return ReadHeadFromDisk(list, index, name, head, size);
  };
  Filter(list, ranges, map, threads, fromDisk, nullptr);
}

void TLanguageChoice::Filter(Brix::TFoundFileList& list, TPathRanges& ranges, const TLanguageMap* map, unsigned threads,
                             const THeadRead& readHead, std::vector<std::size_t>* keptIndexes) const {
  const std::size_t count = list.Size();
  // Each job decides a run of neighbours (a name lookup each, the first bytes read where the
  // name gives no language or where being Binary would change the choice) and writes only
  // their flags.
  constexpr std::size_t FilesPerJob = 2048;
  std::vector<std::uint8_t> keep(count, 1);
  Brix::RunJobs((count + FilesPerJob - 1) / FilesPerJob, threads, [&](Brix::TJobQueue& jobs, bool startedThread) {
    if (startedThread) Platform::UseOwnFileContext();
    std::string name;
    std::unique_ptr<std::array<unsigned char, RulesHeadSize>> head;
    for (std::size_t job = 0; jobs.Next(job);) {
      for (std::size_t i = job * FilesPerJob; i < std::min(count, (job + 1) * FilesPerJob); ++i) {
        const TNameLanguage byName = LanguageByMapOrName(list, i, map, name);
        std::optional<TLanguageId> language = byName.Language;
        if (NeedsHead(byName)) {
          if (!head) head = std::make_unique<std::array<unsigned char, RulesHeadSize>>();
          // A file that cannot be read keeps what its name says.
          if (const std::optional<std::size_t> size = readHead(i, head->data(), LanguageHeadSize(byName)))
            language = LanguageByHead({head->data(), *size}, byName);
        }
        keep[i] = !language || Keeps(*language) ? 1 : 0;
      }
    }
  });

  Brix::TFoundFileList kept;
  TPathRanges keptRanges;
  std::size_t range = 0;
  std::vector<std::int64_t> dirOf(list.DirectoryCount(), -1);  // old directory index -> new
  for (std::size_t i = 0; i < count; ++i) {
    while (range < ranges.size() && ranges[range].From <= i) {
      keptRanges.push_back({kept.Size(), std::move(ranges[range].Prefix)});
      ++range;
    }
    if (keep[i] == 0) continue;
    if (keptIndexes != nullptr) keptIndexes->push_back(i);
    const std::uint32_t oldDir = list.DirIndexOf(i);
    if (dirOf[oldDir] < 0) {
      const Platform::TFileIdentity* identity = list.ListedIdentity(oldDir);
      dirOf[oldDir] =
          kept.AddDirectory(list.Directory(oldDir),
                            identity != nullptr ? std::optional<Platform::TFileIdentity>(*identity) : std::nullopt);
    }
    kept.Append(static_cast<std::uint32_t>(dirOf[oldDir]), list.NameOf(i));
  }
  for (; range < ranges.size(); ++range) keptRanges.push_back({kept.Size(), std::move(ranges[range].Prefix)});
  list = std::move(kept);
  ranges = std::move(keptRanges);
}

}  // namespace Nolvex
