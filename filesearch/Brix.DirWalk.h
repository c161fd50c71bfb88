// filesearch/Brix.DirWalk.h: walks a directory tree for one file-name mask and returns the
// full names of the matching files, in an order that is the same on every file system.
// Builds on Brix.WildcardMask (names), Brix.Unicode (order) and Brix.FileUtils (paths).
//
// The walk has two phases: it collects the directories level by level down to the depth,
// sorts the collection by full path (start directory first), and then lists the matching
// files of each directory in turn, the names of one directory in the same order.
//   depth 0: the start directory alone;  depth n: it and every directory n levels below.
// Order: case-insensitive by the Unicode simple lower-case mapping, code point order,
// raw bytes as the tie-break ("alpha" before "Beta"); never the order of the listing.
// Where the OS has an order of its own (Windows: CompareStringW, case ignored, in the
// user's locale; "äb" then sorts beside "ab") that order applies, raw bytes breaking ties.
//
// Entry filters, by the entry's own kind from the listing:
//   entry                   file                          subdirectory
//   "." / ".."              never                         never
//   regular file            yes                           no
//   directory               no                            yes
//   symbolic link           switch on and target not a    switch on and target a
//                           directory nor special (a      directory
//                           broken link counts)
//   FIFO, socket, device    never                         never
// The start directory itself is searched whatever it is, a link included.
//
// Each subdirectory is opened relative to its parent's open handle (Platform::TDirHandle),
// never by its path: an entry that was a directory when listed and is a link by the time
// it is opened is skipped, whatever the switches; only an entry listed as a link is
// followed, and only with its switch on. No limit on the length of a path applies.
//
// Every entry listed, "." and ".." included, is tested against the mask before the
// filters. The mask is parsed once per walk, at the first entry tested: a malformed mask
// (TMaskSetError) raises in any directory that exists, even an empty one, and never
// when the directory cannot be listed. A directory that cannot be listed (no access,
// vanished) contributes nothing and the walk goes on (OnDirError hears of it unless it is
// gone); nothing here prints. Short of descriptors, the walk gives back the handles it
// keeps and tries again, then once more on the calling thread alone after the others have
// ended; a directory still not to be had then ends the walk with TDirListError, never a
// short list.
// Names are the directory, the separator and the entry name, never with a doubled
// delimiter ("/" lists "/etc"). Windows paths get the long-path marker while listing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "filesearch/Brix.FoundFileList.h"
#include "filesearch/Brix.WalkFilter.h"
#include "platform/Platform.h"
#include "util/Brix.Error.h"
#include "util/Brix.Strings.h"

namespace Brix {

// A directory that cannot be listed:  Unable to list directory "NAME": REASON
class TDirListError : public TError {
public:
  TDirListError(std::string_view dirName, std::string_view reason);
  std::string_view Kind() const noexcept override { return "TDirListError"; }
  const std::string& Name() const { return name_; }

private:
  std::string name_;
};

// Mask tests of the walk are case-insensitive; nothing in the program changes that.
inline constexpr bool WalkCaseSensitive = false;

// Callbacks: unset means never called; each answers true to go on, false to end at once.
// Called after a subdirectory joined the collection; dirCount includes the start directory.
using TDirFoundFunc = std::function<bool(std::uint64_t dirCount, const std::string& dirName)>;
// Called after a file name was appended; dirNumber is the 1-based position of its directory.
using TFileFoundFunc = std::function<bool(std::uint64_t dirCount, std::uint64_t fileCount,
                                          std::uint64_t dirNumber, const std::string& fileName)>;
// Called for a directory that exists but cannot be listed (access denied, say), with its
// path and the OS's reason, in the order of the walk's file names.
using TDirErrorFunc = std::function<void(const std::string& dirName, const std::string& reason)>;
// Called per entry read while listing subdirectories (all entries count, from 1); a false
// answer ends that one listing.
using TDirEntryFunc = std::function<bool(std::uint64_t entryCount)>;

// The long-path marker "\\?\" in front of path, unless path starts with "\\" (used only
// where Platform::HasDrivePaths()).
std::string AddLongPathPrefix(std::string_view path);
// path with the first occurrence of "\\?\" removed.
std::string RemoveLongPathPrefix(std::string_view path);

// True when entry, listed in dir, counts as a file (table above; dir locates a link's target).
bool IsFileEntry(const Platform::TDirEntry& entry, std::string_view dir, bool acceptSymlinks);
// True when entry, listed in dir, counts as a subdirectory.
bool IsDirectoryEntry(const Platform::TDirEntry& entry, std::string_view dir, bool acceptSymlinks);

// Appends the full names of the files of dir that match mask, in name order.
void ListFilesInDir(std::string_view mask, std::string_view dir, TStringArray& list, bool acceptSymlinks);
// Appends the full paths of the subdirectories of dir, in name order. onDirEntry is asked
// before the first entry is taken and after each further one.
void ListSubdirectories(std::string_view dir, TStringArray& list, bool acceptSymlinks,
                        const TDirEntryFunc& onDirEntry = {});

// How a walk goes: how deep, which links it follows, on how many threads, what it leaves
// out and whom it tells.
struct TWalkOptions {
  std::int32_t RecurseDepth = 0;  // levels below the start directory; a negative depth acts as 0
  bool AcceptDirSymlinks = false;
  bool AcceptFileSymlinks = false;
  // More than 1 lists the directories of one level, and tests and sorts their names, on
  // that many threads (the file system is then called from all of them), with the same
  // result; the callbacks always run on the calling thread, and a set OnDirEntry keeps the
  // listing there too.
  unsigned WorkerCount = 1;
  const TWalkFilter* Filter = nullptr;  // not owned; nullptr: nothing left out
  TDirFoundFunc OnDirFound{};
  TFileFoundFunc OnFileFound{};
  TDirEntryFunc OnDirEntry{};
  TDirErrorFunc OnDirError{};
};

// The walk: appends to fileList (never emptied) the full names of the files matching
// fileMask in startDir and below it, down to options.RecurseDepth levels.
// A mask error leaves the names appended before it in fileList. A filter leaves out what
// its scopes reject (Brix.WalkFilter), before the mask is tested.
void FindFiles(std::string_view fileMask, std::string_view startDir, TStringArray& fileList,
               const TWalkOptions& options = {});
// The same walk into the compact list: a directory joins the list's table with its first
// matching file (its prefix is the directory and the separator, as the names above have
// them) and with the identity it had when it was opened for listing, so the full names are
// exactly those of the form above.
void FindFiles(std::string_view fileMask, std::string_view startDir, TFoundFileList& fileList,
               const TWalkOptions& options = {});

}  // namespace Brix
