// filesearch/Brix.FileSearcher.h: turns file names and masks, as the user typed them, into
// the lists of existing files. Each input item is a directory, its masks and a recursion
// depth; Search walks every item with Brix.DirWalk and stores the files it found in the
// item, optionally with their size and times (Brix.FileInfo).
//
// The text form of AddInput splits a mask by the path rules (Brix.FileUtils), with the
// current directory "/w" on POSIX:
//   "*.txt"       -> dir "/w",      mask "*.txt"
//   "src/*.c"     -> dir "/w/src",  mask "*.c"
//   "../x/a?.log" -> dir "/x",      mask "a?.log"
//   "docs/"       -> dir "/w/docs", mask ""       (finds nothing)
//   "/w"          -> dir "/",       mask "w"      (a file named "w"; never the directory)
//
// Order of the names: items in the order added, an item's masks in order, for one mask
// the walk's order. Nothing is merged: a file matched by two masks is listed twice.
// A malformed mask raises TMaskSetError out of Search; the results stored before stay.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filesearch/Brix.DirWalk.h"
#include "filesearch/Brix.FoundFileList.h"
#include "util/Brix.Strings.h"

namespace Brix {

enum class TFileInfoMode : std::uint32_t { fimNamesOnly = 0, fimWithFileInfo = 1 };

// One file found.
struct TFSResultItem {
  std::string FileName;         // the walk's full name: directory, separator, entry name
  std::int64_t FileSize = 0;    // bytes; 0 unless file information was collected
  double LastWriteTime = 0.0;   // local date-time values; 0.0 unless collected
  double LastAccessTime = 0.0;
  double CreationTime = 0.0;
  bool HasFileInfo = false;     // true when the four fields above came from GetFileInfo
};

// One input item. A key of the searcher's item list, and of an item's results, is the
// position: nothing is ever removed singly.
struct TFSItem {
  std::string Dir;                     // as given to AddInput (the text form gives an absolute path)
  std::uint16_t RecurseDepth = 0;      // levels below Dir that are searched; 0 = Dir alone
  TStringArray FileMasks;              // in the order given, empty ones included
  std::vector<TFSResultItem> Results;  // the files found for this item
  std::int32_t Tag = -1;               // the caller's number; stored only
  std::string TagStr;                  // the caller's text; stored only
};

class TBrixFileSearcher {
public:
  TBrixFileSearcher();

  // Removes every item; FileInfoMode and MaxFiles go back to their defaults, the symlink
  // switches, the callbacks and the worker count keep their values.
  void Clear();

  // Splits fileNameOrMask into an absolute directory and a mask and adds one item; the
  // result is the item's index.
  std::int32_t AddInput(std::string_view fileNameOrMask, std::uint16_t recurseDepth);
  // Adds one item with Tag -1 and an empty TagStr.
  std::int32_t AddInput(std::string_view dir, const TStringArray& masks, std::uint16_t recurseDepth);
  // Adds one item with dir (not trimmed here) and masks as given.
  std::int32_t AddInput(std::string_view dir, const TStringArray& masks, std::uint16_t recurseDepth, std::int32_t tag,
                        std::string_view tagStr);

  // Walks every item and appends its files to its results; nothing is emptied first, so a
  // second call appends the same files again. Items whose directory is blank or no existing
  // directory (links followed), and blank masks, are skipped silently. MaxFiles bounds
  // the files this call collects over all items together.
  void Search();
  // Search for a caller that needs the names only: every item's files are appended to list
  // in the same order, compactly (Brix.FoundFileList), and nothing is stored in the items.
  // MaxFiles bounds the files this call appends; FileInfoMode is not looked at.
  void Search(TFoundFileList& list);
  // Told after each walk of item, whose files are those of list from position from on.
  using TWalkedFunc = std::function<void(TFSItem& item, TFoundFileList& list, std::size_t from)>;
  // Search(list) that also tells walked where each item's files begin (for names relative
  // to the item's directory).
  void Search(TFoundFileList& list, const TWalkedFunc& walked) { SearchInto(list, walked); }

  // Files found over all items.
  std::int64_t FileCount() const;
  // Clears list, then appends every file name: items in order, an item's results in order.
  void GetFileList(TStringArray& list) const;
  // GetFileList for a caller that is done with the searcher: the names are moved out and
  // the results emptied, so that a run over a huge tree never holds every name twice.
  void TakeFileList(TStringArray& list);

  const std::vector<TFSItem>& Items() const { return items_; }

  bool AcceptDirSymlinks() const { return walk_.AcceptDirSymlinks; }
  void SetAcceptDirSymlinks(bool value) { walk_.AcceptDirSymlinks = value; }
  bool AcceptFileSymlinks() const { return walk_.AcceptFileSymlinks; }
  void SetAcceptFileSymlinks(bool value) { walk_.AcceptFileSymlinks = value; }
  // 0: no bound.
  std::uint64_t MaxFiles() const { return maxFiles_; }
  void SetMaxFiles(std::uint64_t value) { maxFiles_ = value; }
  TFileInfoMode FileInfoMode() const { return fileInfoMode_; }
  void SetFileInfoMode(TFileInfoMode value) { fileInfoMode_ = value; }
  // Handed to every walk; unset by default.
  void SetOnDirFound(TDirFoundFunc callback) { walk_.OnDirFound = std::move(callback); }
  void SetOnFileFound(TFileFoundFunc callback) { walk_.OnFileFound = std::move(callback); }
  void SetOnDirError(TDirErrorFunc callback) { walk_.OnDirError = std::move(callback); }
  // Threads that list the directories of one level; 1 (the default) lists on the calling
  // thread. The names and their order do not depend on it.
  unsigned WalkWorkers() const { return walk_.WorkerCount; }
  void SetWalkWorkers(unsigned value) { walk_.WorkerCount = value == 0 ? 1 : value; }
  // Handed to every walk (not owned; it must outlive Search); nullptr, the default: none.
  void SetWalkFilter(const TWalkFilter* filter) { walk_.Filter = filter; }

private:
  // Both searches: every item's masks walked in order into list, MaxFiles bounding the
  // files this call appends.
  void SearchInto(TFoundFileList& list, const TWalkedFunc& walked);

  std::uint64_t maxFiles_ = 0;
  TFileInfoMode fileInfoMode_ = TFileInfoMode::fimNamesOnly;
  std::vector<TFSItem> items_;
  TWalkOptions walk_{.AcceptDirSymlinks = true, .AcceptFileSymlinks = true};  // the depth is each item's
};

}  // namespace Brix
