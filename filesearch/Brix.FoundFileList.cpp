#include "filesearch/Brix.FoundFileList.h"

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace Brix {

void TFoundFileList::Clear() {
  // The blocks go before anything is built: Clear also serves when memory has run out.
  std::vector<std::unique_ptr<TEntry[]>>().swap(entryBlocks_);
  std::vector<std::unique_ptr<char[]>>().swap(nameBlocks_);
  std::vector<std::uint32_t>().swap(slots_);
  std::unordered_map<std::string_view, std::uint32_t>().swap(dirIndex_);
  dirs_.clear();
  dirIds_.clear();
  nameUsed_ = NameBlockSize;
  size_ = 0;
  sharing_ = false;
  indexed_ = 0;
}

std::uint32_t TFoundFileList::AddDirectory(std::string_view prefix,
                                           const std::optional<Platform::TFileIdentity>& identity) {
  if (const auto it = dirIndex_.find(prefix); it != dirIndex_.end()) {
    // A directory seen before: its names may come again, so from now on a name is looked
    // up before it is stored.
    if (!sharing_) StartIndex();
    return it->second;
  }
  if (dirs_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many directories");
  dirIds_.push_back(identity);
  try {
    dirs_.emplace_back(prefix);
  } catch (...) {
    dirIds_.pop_back();  // the two tables stay the same length
    throw;
  }
  const auto index = static_cast<std::uint32_t>(dirs_.size() - 1);
  dirIndex_.emplace(dirs_.back(), index);
  return index;
}

void TFoundFileList::Append(std::uint32_t dirIndex, std::string_view name) {
  if (dirIndex >= dirs_.size()) throw std::out_of_range("unknown directory index");
  if (name.size() > MaxNameLength) throw std::length_error("file name too long");
  TEntry entry{};
  if (!sharing_ || !FindStored(dirIndex, name, entry)) {
    const std::uint64_t offset = StoreName(name);
    entry.Dir = dirIndex;
    entry.NameLow = static_cast<std::uint32_t>(offset);
    entry.NameHigh = static_cast<std::uint16_t>(offset >> 32);
    entry.NameLength = static_cast<std::uint16_t>(name.size());
    PushEntry(entry);
    if (sharing_) IndexEntry(static_cast<std::uint32_t>(size_ - 1));
    return;
  }
  PushEntry(entry);  // the stored name again
}

void TFoundFileList::AppendPath(std::string_view fullName, std::string_view delimiters) {
  const std::size_t cut = fullName.find_last_of(delimiters);
  const std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
  Append(AddDirectory(fullName.substr(0, nameStart)), fullName.substr(nameStart));
}

std::string_view TFoundFileList::NameOf(std::size_t index) const {
  const TEntry& e = EntryAt(index);
  return NameAt((std::uint64_t{e.NameHigh} << 32) | e.NameLow, e.NameLength);
}

std::string TFoundFileList::FullName(std::size_t index) const {
  std::string out;
  GetFullName(index, out);
  return out;
}

void TFoundFileList::GetFullName(std::size_t index, std::string& out) const {
  const std::string_view dir = DirectoryOf(index);
  const std::string_view name = NameOf(index);
  out.reserve(dir.size() + name.size());
  out.assign(dir).append(name);
}

void TFoundFileList::Truncate(std::size_t size) {
  if (size >= size_) return;
  size_ = size;
  entryBlocks_.resize((size_ + EntryBlockSize - 1) >> EntryBlockBits);
  if (sharing_) {  // the look-up table may name entries that are gone
    std::vector<std::uint32_t>().swap(slots_);
    indexed_ = 0;
    StartIndex();
  }
}

void TFoundFileList::FinishAdding() {
  sharing_ = false;
  indexed_ = 0;
  std::vector<std::uint32_t>().swap(slots_);
  std::unordered_map<std::string_view, std::uint32_t>().swap(dirIndex_);
  // Directories added from now on get an index of their own, even for a known prefix.
}

std::uint64_t TFoundFileList::StoreName(std::string_view name) {
  if (NameBlockSize - nameUsed_ < name.size()) {
    if (nameBlocks_.size() >= (std::size_t{1} << (48 - NameBlockBits))) throw std::length_error("too many names");
    nameBlocks_.push_back(std::make_unique_for_overwrite<char[]>(NameBlockSize));
    nameUsed_ = 0;
  }
  const std::uint64_t offset = ((nameBlocks_.size() - 1) << NameBlockBits) | nameUsed_;
  if (!name.empty()) std::memcpy(nameBlocks_.back().get() + nameUsed_, name.data(), name.size());
  nameUsed_ += name.size();
  return offset;
}

std::string_view TFoundFileList::NameAt(std::uint64_t offset, std::size_t length) const {
  if (length == 0) return {};
  return {nameBlocks_[offset >> NameBlockBits].get() + (offset & (NameBlockSize - 1)), length};
}

void TFoundFileList::PushEntry(const TEntry& entry) {
  // Entry indexes must fit the look-up table's 32 bits.
  if (size_ >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many files");
  if ((size_ & (EntryBlockSize - 1)) == 0)
    entryBlocks_.push_back(std::make_unique_for_overwrite<TEntry[]>(EntryBlockSize));
  entryBlocks_.back()[size_ & (EntryBlockSize - 1)] = entry;
  ++size_;
}

std::size_t TFoundFileList::HashOf(std::uint32_t dir, std::string_view name) const {
  return std::hash<std::string_view>{}(name) ^ (std::size_t{dir} * 0x9E3779B97F4A7C15ULL);
}

bool TFoundFileList::FindStored(std::uint32_t dir, std::string_view name, TEntry& found) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = HashOf(dir, name) & mask; slots_[s] != 0; s = (s + 1) & mask) {
    const TEntry& e = EntryAt(slots_[s] - 1);
    if (e.Dir == dir && e.NameLength == name.size() && NameOf(slots_[s] - 1) == name) {
      found = e;
      return true;
    }
  }
  return false;
}

void TFoundFileList::IndexEntry(std::uint32_t entryIndex) {
  // Kept at most half full, so that a probe ends soon at a free slot.
  if ((indexed_ + 1) * 2 > slots_.size()) {
    std::vector<std::uint32_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t slot : old) {
      if (slot == 0) continue;
      const TEntry& e = EntryAt(slot - 1);
      std::size_t s = HashOf(e.Dir, NameOf(slot - 1)) & mask;
      while (slots_[s] != 0) s = (s + 1) & mask;
      slots_[s] = slot;
    }
  }
  const TEntry& e = EntryAt(entryIndex);
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = HashOf(e.Dir, NameOf(entryIndex)) & mask;
  while (slots_[s] != 0) s = (s + 1) & mask;
  slots_[s] = entryIndex + 1;
  ++indexed_;
}

void TFoundFileList::StartIndex() {
  // Until now no directory came twice, and one listing never holds a name twice: every
  // entry so far has a name of its own.
  sharing_ = true;
  for (std::size_t i = 0; i < size_; ++i) IndexEntry(static_cast<std::uint32_t>(i));
}

}  // namespace Brix
