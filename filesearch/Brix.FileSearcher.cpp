/*
 * Queues directories with their masks and runs one walk per mask, either storing the files in the
 * items or appending them to a caller's compact list. Both searches go through SearchInto, which
 * skips blank input and applies the file limit; the storing search adds a callback that turns each
 * walk's names into result records. The listing methods read those records, so they give nothing
 * until the storing search has run.
 */
#include "filesearch/Brix.FileSearcher.h"

#include "filesearch/Brix.FileInfo.h"
#include "filesearch/Brix.FileUtils.h"

#include <cstddef>

namespace Brix {

TBrixFileSearcher::TBrixFileSearcher() { Clear(); }

void TBrixFileSearcher::Clear() {
  items_.clear();
  fileInfoMode_ = TFileInfoMode::fimNamesOnly;
  maxFiles_ = 0;
}

std::int32_t TBrixFileSearcher::AddInput(std::string_view fileNameOrMask, std::uint16_t recurseDepth) {
  // The mask comes from the text as typed, but the directory from its absolute form, so a later
  // change of the current directory does not move the item.
  const std::string mask = GetNamePart(fileNameOrMask);
  const std::string dir = GetDirPart(GetAbsolutePath(fileNameOrMask));
  return AddInput(dir, TStringArray{mask}, recurseDepth, -1, {});
}

std::int32_t TBrixFileSearcher::AddInput(std::string_view dir, const TStringArray& masks, std::uint16_t recurseDepth) {
  return AddInput(dir, masks, recurseDepth, -1, {});
}

std::int32_t TBrixFileSearcher::AddInput(std::string_view dir, const TStringArray& masks, std::uint16_t recurseDepth,
                                         std::int32_t tag, std::string_view tagStr) {
  TFSItem item;
  item.Dir = std::string(dir);
  item.RecurseDepth = recurseDepth;
  item.FileMasks = masks;
  item.Tag = tag;
  item.TagStr = std::string(tagStr);
  items_.push_back(std::move(item));
  return static_cast<std::int32_t>(items_.size() - 1);
}

void TBrixFileSearcher::Search() {
  TFoundFileList names;  // one walk's at a time, so that each walk counts its files from 1
  std::string name;
  SearchInto(names, [&](TFSItem& item, TFoundFileList& list, std::size_t /*from: 0*/) {
    item.Results.reserve(item.Results.size() + list.Size());  // no regrowth peak on big trees
    for (std::size_t i = 0; i < list.Size(); ++i) {
      TFSResultItem result;
      list.GetFullName(i, result.FileName);
      if (fileInfoMode_ == TFileInfoMode::fimWithFileInfo) {
        // Whatever GetFileInfo answers: a file gone since the walk gets the empty values.
        TFileInfoRec info;
        GetFileInfo(info, result.FileName);
        result.FileSize = info.Size;
        result.LastWriteTime = info.LastWriteTime;
        result.LastAccessTime = info.LastAccessTime;
        result.CreationTime = info.CreationTime;
        result.HasFileInfo = true;
      }
      item.Results.push_back(std::move(result));
    }
    // Emptying the shared list makes the next walk start at position 0 again; without it, earlier
    // files would be stored a second time.
    list.Clear();
  });
}

void TBrixFileSearcher::Search(TFoundFileList& list) { SearchInto(list, {}); }

void TBrixFileSearcher::SearchInto(TFoundFileList& list, const TWalkedFunc& walked) {
  std::uint64_t found = 0;  // files of this call only
  // Works on a copy, so setting each item's depth leaves the searcher's own walk options
  // unchanged.
  TWalkOptions options = walk_;
  for (TFSItem& item : items_) {
    if (item.FileMasks.empty()) continue;
    const std::string dir(Trim(item.Dir));
    if (dir.empty() || !IsExistingDirectory(dir, true)) continue;
    options.RecurseDepth = item.RecurseDepth;
    for (const std::string& rawMask : item.FileMasks) {
      // Reaching the limit ends the whole search, later items included. It also guarantees found <
      // maxFiles_ below, so the unsigned subtraction cannot wrap.
      if (maxFiles_ != 0 && found >= maxFiles_) return;
      const std::string_view mask = Trim(rawMask);
      if (mask.empty()) continue;
      const std::size_t from = list.Size();
      // An exception here skips the callback, so the storing search keeps nothing of this walk.
      FindFiles(mask, dir, list, options);
      // The walk is not told of the limit; its surplus is cut afterwards. With a limit of 10, 7
      // found and 5 new names, 5 > 3 truncates to from + 3.
      if (maxFiles_ != 0 && list.Size() - from > maxFiles_ - found) list.Truncate(from + (maxFiles_ - found));
      found += list.Size() - from;
      if (walked) walked(item, list, from);
    }
  }
}

// Counts stored results only; files appended to a caller's list are not included.
std::int64_t TBrixFileSearcher::FileCount() const {
  std::int64_t count = 0;
  for (const TFSItem& item : items_) count += static_cast<std::int64_t>(item.Results.size());
  return count;
}

void TBrixFileSearcher::GetFileList(TStringArray& list) const {
  list.clear();
  list.reserve(static_cast<std::size_t>(FileCount()));
  for (const TFSItem& item : items_)
    for (const TFSResultItem& result : item.Results) list.push_back(result.FileName);
}

void TBrixFileSearcher::TakeFileList(TStringArray& list) {
  list.clear();
  list.reserve(static_cast<std::size_t>(FileCount()));
  for (TFSItem& item : items_) {
    for (TFSResultItem& result : item.Results) list.push_back(std::move(result.FileName));
    item.Results.clear();
    // clear() alone keeps the capacity; this asks for each item's memory back before the next
    // item's names are moved.
    item.Results.shrink_to_fit();
  }
}

}  // namespace Brix
