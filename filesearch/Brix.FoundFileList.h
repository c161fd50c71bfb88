// filesearch/Brix.FoundFileList.h: the files a search found, in a form that stays small for
// millions of files. Each directory's prefix (its path and the separator) is stored once in
// a directory table; each file is a 12-byte entry holding its directory's index and where
// its name lies in a block arena. A full name is built only when asked for:
//   AddDirectory("/w/src/") -> 0;  Append(0, "a.c");  Append(0, "b.c")
//   FullName(1) == "/w/src/b.c"    DirectoryOf(1) == "/w/src/"    NameOf(1) == "b.c"
// Nothing is allocated per file: entries and names live in fixed-size blocks, so the list
// also never copies itself while it grows. A file found again (the same directory and
// name, through a second mask) is one more entry sharing the stored name.
// A directory a walk listed may carry the identity it had then, so that its files are read
// from that directory only. Relies on the standard library and the platform's identity
// type; the prefix text is the caller's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Platform.h"

namespace Brix {

class TFoundFileList {
public:
  // Names longer than this are refused by Append (a file name component never is).
  static constexpr std::size_t MaxNameLength = 0xFFFF;

  TFoundFileList() = default;
  TFoundFileList(TFoundFileList&&) noexcept = default;
  TFoundFileList& operator=(TFoundFileList&&) noexcept = default;
  TFoundFileList(const TFoundFileList&) = delete;
  TFoundFileList& operator=(const TFoundFileList&) = delete;

  // Empties the list and gives its memory back.
  void Clear();

  // The index of the directory whose names start with prefix (the directory's path and the
  // separator, "" for names without one); the same prefix always gets the same index.
  // identity, when given, is the directory's as it was listed; a prefix added again keeps
  // the identity it first got.
  std::uint32_t AddDirectory(std::string_view prefix, const std::optional<Platform::TFileIdentity>& identity = {});
  // Appends a file of directory dirIndex. Throws std::length_error when name is longer
  // than MaxNameLength, std::out_of_range for an unknown dirIndex.
  void Append(std::uint32_t dirIndex, std::string_view name);
  // Appends a name given whole: split after its last character that is one of delimiters,
  // so that FullName gives back exactly fullName.
  void AppendPath(std::string_view fullName, std::string_view delimiters);

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  std::size_t DirectoryCount() const { return dirs_.size(); }

  std::uint32_t DirIndexOf(std::size_t index) const { return EntryAt(index).Dir; }
  std::string_view DirectoryOf(std::size_t index) const { return dirs_[EntryAt(index).Dir]; }
  std::string_view Directory(std::uint32_t dirIndex) const { return dirs_[dirIndex]; }
  // The identity directory dirIndex was listed with; null when it has none (a name given whole).
  const Platform::TFileIdentity* ListedIdentity(std::uint32_t dirIndex) const {
    const auto& identity = dirIds_[dirIndex];
    return identity ? &*identity : nullptr;
  }
  std::string_view NameOf(std::size_t index) const;
  // The directory prefix and the name; the second form reuses out's storage.
  std::string FullName(std::size_t index) const;
  void GetFullName(std::size_t index, std::string& out) const;

  // Keeps the first size files (the names of the others may stay stored).
  void Truncate(std::size_t size);
  // Ends the search: drops the look-up tables that only adding needs.
  void FinishAdding();

private:
  struct TEntry {  // 12 bytes: the list's whole cost per file, with the name's bytes
    std::uint32_t Dir;
    std::uint32_t NameLow;   // bits 0-31 of the name's arena offset
    std::uint16_t NameHigh;  // bits 32-47
    std::uint16_t NameLength;
  };
  static constexpr unsigned EntryBlockBits = 16;  // 65 536 entries (768 KiB) a block
  static constexpr std::size_t EntryBlockSize = std::size_t{1} << EntryBlockBits;
  static constexpr unsigned NameBlockBits = 20;  // 1 MiB of names a block
  static constexpr std::size_t NameBlockSize = std::size_t{1} << NameBlockBits;

  const TEntry& EntryAt(std::size_t index) const {
    return entryBlocks_[index >> EntryBlockBits][index & (EntryBlockSize - 1)];
  }
  std::uint64_t StoreName(std::string_view name);
  std::string_view NameAt(std::uint64_t offset, std::size_t length) const;
  void PushEntry(const TEntry& entry);
  // Finding a stored name again: only once some directory was added a second time.
  std::size_t HashOf(std::uint32_t dir, std::string_view name) const;
  bool FindStored(std::uint32_t dir, std::string_view name, TEntry& found) const;
  void IndexEntry(std::uint32_t entryIndex);
  void StartIndex();

  std::deque<std::string> dirs_;                               // deque: the map's keys stay where they are
  std::deque<std::optional<Platform::TFileIdentity>> dirIds_;  // by directory index
  std::unordered_map<std::string_view, std::uint32_t> dirIndex_;
  std::vector<std::unique_ptr<TEntry[]>> entryBlocks_;
  std::vector<std::unique_ptr<char[]>> nameBlocks_;
  std::size_t nameUsed_ = NameBlockSize;  // bytes used of the last name block
  std::size_t size_ = 0;
  bool sharing_ = false;              // a directory came back: names are looked up first
  std::vector<std::uint32_t> slots_;  // open addressing: entry index + 1, 0 when free
  std::size_t indexed_ = 0;
};

}  // namespace Brix
