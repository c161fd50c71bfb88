#include "filesearch/Brix.DirWalk.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "filesearch/Brix.FileUtils.h"
#include "filesearch/Brix.NameOrder.h"
#include "filesearch/Brix.WildcardMask.h"
#include "platform/Platform.h"
#include "util/Brix.Strings.h"
#include "util/Brix.Unicode.h"
#include "util/Brix.WorkerPool.h"

namespace Brix {

namespace {

using Platform::TDirEntry;
using Platform::TFileType;

constexpr std::string_view LongPathMarker = "\\\\?\\";

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

enum class TEntryRole { erNone, erFile, erDirectory };

// What an entry is to the walk. Only a link with a switch on costs a lookup of its target.
TEntryRole Classify(Platform::TFileSystem& fs, const TDirEntry& entry, std::string_view dir, bool acceptDirLinks,
                    bool acceptFileLinks, const TPathRules& rules) {
  if (IsDotName(entry.Name)) return TEntryRole::erNone;
  switch (entry.Type) {
    case TFileType::ftRegular:
      return TEntryRole::erFile;
    case TFileType::ftDirectory:
      return TEntryRole::erDirectory;
    case TFileType::ftLink: {
      if (!acceptDirLinks && !acceptFileLinks) return TEntryRole::erNone;
      const TFileType target = fs.GetStatus(JoinPath(dir, entry.Name, rules), true).Type;
      if (target == TFileType::ftDirectory) return acceptDirLinks ? TEntryRole::erDirectory : TEntryRole::erNone;
      if (target == TFileType::ftSpecial) return TEntryRole::erNone;     // a link never makes a FIFO a file
      return acceptFileLinks ? TEntryRole::erFile : TEntryRole::erNone;  // a broken link counts as a file
    }
    default:
      return TEntryRole::erNone;  // special files are never files nor directories
  }
}

std::vector<std::uint32_t> AllPositions(std::size_t count) {
  std::vector<std::uint32_t> positions(count);
  for (std::size_t i = 0; i < count; ++i) positions[i] = static_cast<std::uint32_t>(i);
  return positions;
}

template <typename T, typename TNameOf>
void SortByName(std::vector<T>& items, TNameOf nameOf, TNameSorter& sorter) {
  if (items.size() < 2) return;
  std::vector<std::uint32_t> order = AllPositions(items.size());
  sorter.Sort(order, [&](std::uint32_t i) -> std::string_view { return nameOf(items[i]); });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const std::uint32_t i : order) sorted.push_back(std::move(items[i]));
  items.swap(sorted);
}

// A subdirectory entry; a link is entered only as the listing saw it (the switch on).
struct TSubDir {
  std::string Name;
  bool IsLink = false;
};

// One directory read once and split the way the walk needs it. The file names are kept
// packed, not as one string each: a walk holds the listings of a whole level at once.
struct TListing {
  bool HasEntries = false;                 // something came back, "." at least: the mask gets tested
  std::string FileNames;                   // the file entries' names, one after the other
  std::vector<std::uint32_t> FileEnds;     // where each name ends in FileNames, in listing order
  std::vector<TSubDir> SubDirs;            // the subdirectory entries, in name order
  std::shared_ptr<const TDirScope> Scope;  // with a filter: what holds inside this directory
  // The files that match the mask, in name order, when found ahead of the appending.
  std::optional<std::vector<std::uint32_t>> Matched;

  std::size_t FileCount() const { return FileEnds.size(); }
  std::string_view FileName(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : FileEnds[i - 1];
    return std::string_view(FileNames).substr(begin, FileEnds[i] - begin);
  }
};

struct TReadOptions {
  bool WantSubDirs = false;
  bool AcceptDirLinks = false;
  bool AcceptFileLinks = false;
  const TDirEntryFunc* OnDirEntry = nullptr;  // asked only while subdirectories are taken
};

// Where a directory's scope comes from once it is listed: the filter for the start
// directory, the parent's scope for the others; neither without a filter.
struct TScopeSource {
  const TWalkFilter* Filter = nullptr;
  const TDirScope* Parent = nullptr;
  std::string_view Name;

  std::shared_ptr<const TDirScope> Make(const std::string& path, const std::vector<TDirEntry>& entries) const {
    if (Parent != nullptr) return Parent->Enter(Name, path, entries);
    if (Filter != nullptr) return Filter->Start(path, entries);
    return nullptr;
  }
};

// Lists handle, the directory at dir (a null handle: it could not be opened). entries is
// the caller's scratch list, reused from one directory to the next. failure, when given,
// says why a listing could not be started.
void ReadListing(Platform::TFileSystem& fs, const Platform::TDirHandle* handle, const std::string& dir,
                 const TReadOptions& opt, const TPathRules& rules, TNameSorter& sorter, std::vector<TDirEntry>& entries,
                 TListing& out, const TScopeSource& source = {}, Platform::TOpenFailure* failure = nullptr) {
  entries.clear();
  if (handle == nullptr || !fs.ListOpenDirectory(*handle, entries, failure)) return;
  out.HasEntries = !entries.empty();
  out.Scope = source.Make(dir, entries);
  const TDirScope* scope = out.Scope.get();
  const bool asking = opt.WantSubDirs && opt.OnDirEntry != nullptr && *opt.OnDirEntry;
  // An early stop then depends on the name order only.
  if (asking)
    SortByName(
        entries, [](const TDirEntry& e) -> std::string_view { return e.Name; }, sorter);
  bool takeSubDirs = opt.WantSubDirs;
  // The first entry is asked about before it is taken, every further one after it.
  auto ask = [&](std::size_t count) {
    if (asking && takeSubDirs && !(*opt.OnDirEntry)(count)) takeSubDirs = false;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i == 0) ask(1);
    const TEntryRole role =
        Classify(fs, entries[i], dir, takeSubDirs && opt.AcceptDirLinks, opt.AcceptFileLinks, rules);
    if (role == TEntryRole::erFile && (scope == nullptr || scope->Keeps(entries[i], false))) {
      if (out.FileNames.size() + entries[i].Name.size() > UINT32_MAX) throw std::length_error("directory too big");
      out.FileNames.append(entries[i].Name);
      out.FileEnds.push_back(static_cast<std::uint32_t>(out.FileNames.size()));
    } else if (role == TEntryRole::erDirectory && takeSubDirs && (scope == nullptr || scope->Keeps(entries[i], true))) {
      out.SubDirs.push_back({std::move(entries[i].Name), entries[i].Type == TFileType::ftLink});
    }
    if (i > 0) ask(i + 1);
  }
  // A big listing is read once: no slack kept for the rest of the walk.
  out.FileNames.shrink_to_fit();
  out.FileEnds.shrink_to_fit();
  SortByName(
      out.SubDirs, [](const TSubDir& sub) -> std::string_view { return sub.Name; }, sorter);
}

// The positions of listing's files that match mask, in name order.
std::vector<std::uint32_t> MatchesInOrder(const TListing& listing, const TWildcardMask& mask, TNameSorter& sorter) {
  std::vector<std::uint32_t> matched;
  for (std::size_t i = 0; i < listing.FileCount(); ++i)
    if (mask.Matches(listing.FileName(i))) matched.push_back(static_cast<std::uint32_t>(i));
  sorter.Sort(matched, [&](std::uint32_t i) -> std::string_view { return listing.FileName(i); });
  return matched;
}

// Hands the names of listing's files that match the mask to append, in name order. The
// mask is parsed at the first entry tested. False when append asked to stop.
template <typename TAppend>
bool AppendMatches(const TListing& listing, std::string_view maskText, std::optional<TWildcardMask>& mask,
                   TNameSorter& sorter, TAppend append) {
  if (!listing.HasEntries) return true;
  if (!mask) mask.emplace(maskText, WalkCaseSensitive);
  std::vector<std::uint32_t> found;
  if (!listing.Matched) found = MatchesInOrder(listing, *mask, sorter);
  for (const std::uint32_t i : listing.Matched ? *listing.Matched : found)
    if (!append(listing.FileName(i))) return false;
  return true;
}

// One directory of the collection.
struct TWalkDir {
  std::string Path;      // as reported and used in the names (no long-path marker)
  std::string ListPath;  // as the collecting phase lists it (with the marker, if any)
  bool Listed = false;
  TListing Listing;
  std::shared_ptr<const TDirScope> ParentScope;     // with a filter, for all but the start directory
  std::string Name;                                 // the entry name in the parent
  bool EntryIsLink = false;                         // that entry was a link (followed: its switch is on)
  std::size_t Parent = 0;                           // position of the parent (the start: itself)
  std::optional<Platform::TFileIdentity> Identity;  // of the directory listed, when it was opened
  Platform::TOpenFailure Failure;                   // why it could not be listed (Code 0 and not Gone: it was)
  bool Retry = false;                               // short of descriptors on a started thread: listed again alone
};

// Opens the walk's directories, each relative to its parent's handle and never through a
// link the listing did not show (an entry swapped for a link since is refused by the OS),
// so no path is looked up again and no path length limit applies. It keeps the handles of
// the last few parents opened, not those of the directories it hands out (each is listed
// once): the directories of one parent come one after another (by level, then by full
// path), so a parent is opened once per run of its children, and a deep or wide tree costs
// a bounded number of descriptors per thread, never one per directory or level. Handles
// stay on the thread that opened them (each thread may have its own descriptor table).
class TDirOpener {
public:
  TDirOpener(Platform::TFileSystem& fs, const std::vector<TWalkDir>& dirs,
             const std::shared_ptr<Platform::TDirHandle>& start, const Platform::TOpenFailure& startFailure)
      : fs_(fs), dirs_(dirs), start_(start), startFailure_(startFailure) {}

  // The handle of dirs[i]; null when it, or a directory above it, cannot be opened now
  // (failure says why). Short of descriptors, the handles kept are given back first.
  std::shared_ptr<Platform::TDirHandle> Open(std::size_t i, Platform::TOpenFailure& failure) {
    return Open(i, false, failure);
  }

  // Closes the handles kept (those in use stay open while they are).
  void Release() { kept_.clear(); }

private:
  // Eight parents cover the chain above a directory of a usual tree: with up to 12 listing
  // threads the walk holds about a hundred descriptors at most, far below the usual limit
  // of 1 024. (1 111 directories, 10 x 10 x 10, one thread: 1 237 openat calls in the run,
  // 1 117 when each directory was opened by its path.)
  static constexpr std::size_t KeptHandles = 8;

  std::shared_ptr<Platform::TDirHandle> Open(std::size_t i, bool keep, Platform::TOpenFailure& failure) {
    if (i == 0) {
      if (!start_) failure = startFailure_;
      return start_;
    }
    for (std::size_t k = 0; k < kept_.size(); ++k) {
      if (kept_[k].first != i) continue;
      std::rotate(kept_.begin() + static_cast<std::ptrdiff_t>(k), kept_.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                  kept_.end());  // the most recent last
      return kept_.back().second;
    }
    const TWalkDir& dir = dirs_[i];
    const std::shared_ptr<Platform::TDirHandle> parent = Open(dir.Parent, true, failure);
    if (!parent) return nullptr;
    std::shared_ptr<Platform::TDirHandle> handle = fs_.OpenSubdirectory(*parent, dir.Name, dir.EntryIsLink, &failure);
    if (!handle && failure.OutOfHandles) {
      // Only the parent is needed to open a directory: whatever else is kept can go.
      Release();
      Platform::ReleaseCachedHandles();
      failure = {};
      handle = fs_.OpenSubdirectory(*parent, dir.Name, dir.EntryIsLink, &failure);
    }
    if (!handle || !keep) return handle;
    if (kept_.size() == KeptHandles) kept_.erase(kept_.begin());
    kept_.emplace_back(i, handle);
    return handle;
  }

  Platform::TFileSystem& fs_;
  const std::vector<TWalkDir>& dirs_;
  const std::shared_ptr<Platform::TDirHandle>& start_;  // the walk's, opened before any thread
  const Platform::TOpenFailure& startFailure_;          // why start_ is null, if it is
  std::vector<std::pair<std::size_t, std::shared_ptr<Platform::TDirHandle>>> kept_;
};

TScopeSource ScopeSourceOf(const TWalkDir& dir, const TWalkFilter* filter) {
  return {filter, dir.ParentScope.get(), dir.Name};
}

}  // namespace

TOutOfHandlesError::TOutOfHandlesError(std::string_view fileName, std::string_view reason)
    : TError("Unable to open file \"" + std::string(fileName) + "\": " + std::string(reason)), name_(fileName) {}

TDirListError::TDirListError(std::string_view dirName, std::string_view reason)
    : TError("Unable to list directory \"" + std::string(dirName) + "\": " + std::string(reason)), name_(dirName) {}

std::string AddLongPathPrefix(std::string_view path) {
  if (path.substr(0, 2) == "\\\\") return std::string(path);
  return std::string(LongPathMarker) + std::string(path);
}

std::string RemoveLongPathPrefix(std::string_view path) {
  std::string out(path);
  const std::size_t pos = out.find(LongPathMarker);
  if (pos != std::string::npos) out.erase(pos, LongPathMarker.size());
  return out;
}

bool IsFileEntry(const Platform::TDirEntry& entry, std::string_view dir, bool acceptSymlinks) {
  return Classify(Platform::FileSystem(), entry, dir, false, acceptSymlinks, NativePathRules()) == TEntryRole::erFile;
}

bool IsDirectoryEntry(const Platform::TDirEntry& entry, std::string_view dir, bool acceptSymlinks) {
  return Classify(Platform::FileSystem(), entry, dir, acceptSymlinks, false, NativePathRules()) ==
         TEntryRole::erDirectory;
}

void ListFilesInDir(std::string_view mask, std::string_view dir, TStringArray& list, bool acceptSymlinks) {
  const TPathRules rules = NativePathRules();
  TNameSorter sorter;
  TListing listing;
  TReadOptions opt;
  opt.AcceptFileLinks = acceptSymlinks;
  std::vector<TDirEntry> entries;
  Platform::TFileSystem& fs = Platform::FileSystem();
  const std::string path(dir);
  ReadListing(fs, fs.OpenDirectory(path).get(), path, opt, rules, sorter, entries, listing);
  std::optional<TWildcardMask> parsed;
  AppendMatches(listing, mask, parsed, sorter, [&](std::string_view name) {
    list.push_back(JoinPath(dir, name, rules));
    return true;
  });
}

void ListSubdirectories(std::string_view dir, TStringArray& list, bool acceptSymlinks,
                        const TDirEntryFunc& onDirEntry) {
  const TPathRules rules = NativePathRules();
  TNameSorter sorter;
  TListing listing;
  TReadOptions opt;
  opt.WantSubDirs = true;
  opt.AcceptDirLinks = acceptSymlinks;
  opt.OnDirEntry = &onDirEntry;
  std::vector<TDirEntry> entries;
  Platform::TFileSystem& fs = Platform::FileSystem();
  const std::string path(dir);
  ReadListing(fs, fs.OpenDirectory(path).get(), path, opt, rules, sorter, entries, listing);
  for (const TSubDir& sub : listing.SubDirs) list.push_back(JoinPath(dir, sub.Name, rules));
}

namespace {

// One walk: the collection of directories and the two phases over it.
class TWalk {
public:
  TWalk(std::string_view startDir, const TWalkOptions& options)
      : fs_(Platform::FileSystem()), rules_(NativePathRules()), options_(options) {
    collect_.WantSubDirs = true;
    collect_.AcceptDirLinks = options.AcceptDirSymlinks;
    collect_.AcceptFileLinks = options.AcceptFileSymlinks;
    collect_.OnDirEntry = &options.OnDirEntry;
    filesOnly_.AcceptFileLinks = options.AcceptFileSymlinks;
    std::string start = rules_.DrivePaths ? AddLongPathPrefix(startDir) : std::string(startDir);
    if (start.size() > 1 && start.back() == rules_.Separator) start.pop_back();  // "/" stays the root
    dirs_.resize(1);
    dirs_[0].Path = WithoutLongPathMarker(start);
    start_ = fs_.OpenDirectory(start, &startFailure_);
    if (!start_ && startFailure_.OutOfHandles) {
      Platform::ReleaseCachedHandles();
      startFailure_ = {};
      start_ = fs_.OpenDirectory(start, &startFailure_);
    }
    dirs_[0].ListPath = std::move(start);
  }

  // Phase 1: the directories level by level down to RecurseDepth; each listing is kept for
  // phase 2, so that every directory is read once. False when OnDirFound asked to stop.
  bool Collect() {
    const TDirFoundFunc& onDirFound = options_.OnDirFound;
    auto listPathOf = [this](std::size_t i) -> const std::string& { return dirs_[i].ListPath; };
    std::vector<std::size_t> level{0};
    std::vector<std::size_t> nextLevel;
    for (std::int32_t pass = 0; pass < options_.RecurseDepth && !level.empty(); ++pass) {
      ListDirs(level, listPathOf, collect_);
      nextLevel.clear();
      for (const std::size_t parent : level) {
        std::vector<TSubDir> subDirs = std::move(dirs_[parent].Listing.SubDirs);
        // Its subdirectories hold what they need of it (ignore rules above them): its own
        // hold on the scope ends here, so a directory's rules go once its subtree is listed.
        std::shared_ptr<const TDirScope> scope = std::move(dirs_[parent].Listing.Scope);
        for (TSubDir& sub : subDirs) {
          TWalkDir dir;
          dir.ListPath = JoinPath(dirs_[parent].ListPath, sub.Name, rules_);
          dir.Path = WithoutLongPathMarker(dir.ListPath);
          dir.ParentScope = scope;
          dir.Name = std::move(sub.Name);
          dir.EntryIsLink = sub.IsLink;
          dir.Parent = parent;
          dirs_.push_back(std::move(dir));
          if (onDirFound && !onDirFound(dirs_.size(), dirs_.back().Path)) return false;
          nextLevel.push_back(dirs_.size() - 1);
        }
      }
      level.swap(nextLevel);
    }
    return true;
  }

  // Phase 2: the start directory first, then the others by full path; the matching files
  // of each in name order, handed to append(dirNumber, dirPath, dirIdentity, name), which
  // answers true to go on (dirIdentity: the directory's as it was opened for listing). The
  // deepest level is read only now (the start directory through its listing form, the
  // others as shown).
  template <typename TAppend>
  void ListFiles(std::string_view fileMask, TAppend append) {
    std::vector<std::uint32_t> order = AllPositions(dirs_.size());
    sorter_.Sort(order, [this](std::uint32_t i) -> std::string_view { return dirs_[i].Path; });
    std::stable_partition(order.begin(), order.end(), [](std::uint32_t i) { return i == 0; });
    auto filesPathOf = [this](std::size_t i) -> const std::string& {
      return i == 0 ? dirs_[0].ListPath : dirs_[i].Path;
    };
    if (options_.WorkerCount > 1) {
      std::vector<std::size_t> unread;
      for (std::size_t i = 0; i < dirs_.size(); ++i)
        if (!dirs_[i].Listed) unread.push_back(i);
      ListDirs(unread, filesPathOf, filesOnly_);
    }
    std::optional<TWildcardMask> mask;
    if (options_.WorkerCount > 1) {
      // A malformed mask is left to raise where it always does, at the first directory
      // that exists.
      try {
        mask.emplace(fileMask, WalkCaseSensitive);
      } catch (const TMaskSetError&) {
      }
      if (mask) MatchAll(*mask);
    }
    std::vector<TDirEntry> scratch;
    for (std::size_t n = 0; n < order.size(); ++n) {
      TWalkDir& dir = dirs_[order[n]];
      if (!dir.Listed) ListOne(order[n], filesPathOf(order[n]), filesOnly_, sorter_, opener_, scratch, true);
      if (options_.OnDirError && dir.Failure.Code != 0 && !dir.Failure.Gone)
        options_.OnDirError(dir.Path, dir.Failure.Reason);
      const bool goOn = AppendMatches(dir.Listing, fileMask, mask, sorter_, [&](std::string_view name) {
        return append(n + 1, dir.Path, dir.Identity, name);
      });
      if (!goOn) return;
      dir.Listing = TListing();  // done with it: give the memory back early
      dir.ParentScope.reset();
    }
  }

  std::size_t DirCount() const { return dirs_.size(); }
  const TPathRules& Rules() const { return rules_; }

private:
  // Lists dirs_[i] for every i of which on up to WorkerCount threads (the calling thread
  // with opener_, every other thread with one of its own); lookupPathOf(i) names it for the
  // lookups of link targets. Each listing lands in its own slot, so the result does not depend on
  // the threads. Siblings are taken in runs, so that a thread opens their parent once per
  // run; a level of few directories still goes one by one to every thread.
  template <typename TPathOf>
  void ListDirs(const std::vector<std::size_t>& which, TPathOf lookupPathOf, const TReadOptions& opt) {
    const bool inOrder = opt.OnDirEntry != nullptr && *opt.OnDirEntry;  // callbacks stay on this thread
    const unsigned threads = inOrder ? 1 : std::max(options_.WorkerCount, 1U);
    const std::size_t run = std::clamp<std::size_t>(which.size() / (std::size_t{threads} * 4), 1, 16);
    // A started thread's descriptor table begins as a copy of this one: what this thread
    // keeps open would take room there for nothing.
    if (threads > 1) {
      opener_.Release();
      Platform::ReleaseCachedHandles();
    }
    RunJobs((which.size() + run - 1) / run, threads, [&](TJobQueue& jobs, bool startedThread) {
      if (startedThread) Platform::UseOwnFileContext();  // opening and closing directories contend less
      TNameSorter sorter;
      std::optional<TDirOpener> own;
      if (startedThread) own.emplace(fs_, dirs_, start_, startFailure_);
      TDirOpener& threadOpener = startedThread ? *own : opener_;
      std::vector<TDirEntry> scratch;
      for (std::size_t job = 0; jobs.Next(job);) {
        for (std::size_t k = job * run; k < std::min(which.size(), (job + 1) * run); ++k)
          ListOne(which[k], lookupPathOf(which[k]), opt, sorter, threadOpener, scratch, threads == 1);
      }
    });
    // What was short of descriptors is listed again here, alone, the other threads gone.
    std::vector<TDirEntry> scratch;
    for (const std::size_t i : which) {
      if (dirs_[i].Retry) ListOne(i, lookupPathOf(i), opt, sorter_, opener_, scratch, true);
    }
  }

  // Lists dirs_[i] into its slot with opener (lookupPath names it for the lookups of link
  // targets). Short of descriptors (the directory, or a file its scope reads), the handles
  // opener and the platform keep are given back and it is tried once more; still short, it
  // is marked for a retry, or on the last try (last) the walk ends with the error.
  void ListOne(std::size_t i, const std::string& lookupPath, const TReadOptions& opt, TNameSorter& sorter,
               TDirOpener& opener, std::vector<TDirEntry>& scratch, bool last) {
    TWalkDir& dir = dirs_[i];
    for (int attempt = 0;; ++attempt) {
      dir.Listing = TListing();
      dir.Failure = {};
      dir.Retry = false;
      bool shortOfHandles = false;
      try {
        const std::shared_ptr<Platform::TDirHandle> handle = opener.Open(i, dir.Failure);
        if (handle) dir.Identity = fs_.IdentityOf(*handle);
        ReadListing(fs_, handle.get(), lookupPath, opt, rules_, sorter, scratch, dir.Listing,
                    ScopeSourceOf(dir, options_.Filter), &dir.Failure);
        shortOfHandles = dir.Failure.OutOfHandles;
      } catch (const TOutOfHandlesError&) {
        if (last && attempt > 0) throw;
        shortOfHandles = true;
      }
      if (!shortOfHandles) break;
      if (attempt == 0) {
        opener.Release();
        Platform::ReleaseCachedHandles();
        continue;
      }
      if (last) throw TDirListError(dir.Path, dir.Failure.Reason);
      dir.Listing = TListing();
      dir.Retry = true;
      break;
    }
    dir.Listed = true;
    if (!dir.Retry) ReleaseScopes(dir);
  }

  // The matching files of every listed directory, found on the walk's threads: testing and
  // sorting the names was most of what the appending thread did alone (200 000 files in
  // 9 300 directories: about 30 ms of a 150 ms run, on one of 15 CPUs).
  void MatchAll(const TWildcardMask& mask) {
    constexpr std::size_t run = 16;  // neighbouring directories, few of them big
    RunJobs((dirs_.size() + run - 1) / run, options_.WorkerCount, [&](TJobQueue& jobs, bool /*startedThread*/) {
      TNameSorter sorter;
      for (std::size_t job = 0; jobs.Next(job);) {
        for (std::size_t i = job * run; i < std::min(dirs_.size(), (job + 1) * run); ++i) {
          TListing& listing = dirs_[i].Listing;
          if (dirs_[i].Listed && listing.HasEntries) listing.Matched = MatchesInOrder(listing, mask, sorter);
        }
      }
    });
  }

  // Once dir is listed its entries are judged: the parent's scope is no longer needed,
  // nor its own when no subdirectory will be entered from it (a directory to be listed
  // again keeps them).
  static void ReleaseScopes(TWalkDir& dir) {
    dir.ParentScope.reset();
    if (dir.Listing.SubDirs.empty()) dir.Listing.Scope.reset();
  }

  // path as reported: without the long-path marker the walk lists with.
  std::string WithoutLongPathMarker(std::string_view path) const {
    return rules_.DrivePaths ? RemoveLongPathPrefix(path) : std::string(path);
  }

  Platform::TFileSystem& fs_;
  const TPathRules rules_;
  const TWalkOptions& options_;
  TReadOptions collect_;
  TReadOptions filesOnly_;
  std::vector<TWalkDir> dirs_;
  TNameSorter sorter_;
  std::shared_ptr<Platform::TDirHandle> start_;           // held for the whole walk
  Platform::TOpenFailure startFailure_;                   // why start_ could not be opened
  TDirOpener opener_{fs_, dirs_, start_, startFailure_};  // the calling thread's
};

// Both forms of the walk: append(walk, dirNumber, dirPath, dirIdentity, name) takes each
// matching file in order and answers true to go on.
template <typename TAppend>
void Walk(std::string_view fileMask, std::string_view startDir, const TWalkOptions& options, TAppend append) {
  TWalk walk(startDir, options);
  if (!walk.Collect()) return;
  walk.ListFiles(fileMask, [&](std::size_t dirNumber, std::string_view dir,
                               const std::optional<Platform::TFileIdentity>& identity,
                               std::string_view name) { return append(walk, dirNumber, dir, identity, name); });
}

}  // namespace

void FindFiles(std::string_view fileMask, std::string_view startDir, TStringArray& fileList,
               const TWalkOptions& options) {
  Walk(fileMask, startDir, options,
       [&](const TWalk& walk, std::size_t dirNumber, std::string_view dir,
           const std::optional<Platform::TFileIdentity>&, std::string_view name) {
         fileList.push_back(JoinPath(dir, name, walk.Rules()));
         return !options.OnFileFound ||
                options.OnFileFound(walk.DirCount(), fileList.size(), dirNumber, fileList.back());
       });
}

void FindFiles(std::string_view fileMask, std::string_view startDir, TFoundFileList& fileList,
               const TWalkOptions& options) {
  std::size_t lastDirNumber = 0;
  std::uint32_t dirIndex = 0;
  std::string fullName;  // built only for OnFileFound
  Walk(fileMask, startDir, options,
       [&](const TWalk& walk, std::size_t dirNumber, std::string_view dir,
           const std::optional<Platform::TFileIdentity>& identity, std::string_view name) {
         if (dirNumber != lastDirNumber) {  // a directory enters the table with its first file
           dirIndex = fileList.AddDirectory(JoinPath(dir, "", walk.Rules()), identity);
           lastDirNumber = dirNumber;
         }
         fileList.Append(dirIndex, name);
         if (!options.OnFileFound) return true;
         fileList.GetFullName(fileList.Size() - 1, fullName);
         return options.OnFileFound(walk.DirCount(), fileList.Size(), dirNumber, fullName);
       });
}

}  // namespace Brix
