// app/Nolvex.DuplicateFinder.h: which counted file holds the same bytes as an earlier one
// (--unique). Files are told apart by size first, which costs nothing (the count gave it);
// only files of a size met before are read again: a hash of each (an earlier file's once,
// when first needed), and on equal hashes their bytes compared. Memory is a few words per
// file whatever its size, and the reads go through one fixed buffer pair.
//   a.c "x\n", b.c "y\n", c.c "x\n", d.c ""  -> c.c duplicates a.c; b.c and d.c do not
//   e.c ""                                    -> duplicates d.c (all empty files are one)
// A file that cannot be read again (gone since its count) is no duplicate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Nolvex {

class TDuplicateFinder {
public:
  // nameOf gives the full name of the file at a list index (a name is not kept per file).
  explicit TDuplicateFinder(std::function<std::string(std::size_t)> nameOf);

  // The index of the earlier file whose content equals the file's at index (size bytes,
  // as counted), or nullopt; a file that is no duplicate is remembered for those after it.
  // A size of -1 (not known) is never a duplicate.
  std::optional<std::size_t> Check(std::size_t index, std::int64_t size);

private:
  // The files of one size: the first is hashed only once a second one comes.
  struct TSizeBucket {
    std::optional<std::size_t> Unhashed;
    std::unordered_multimap<std::uint64_t, std::size_t> ByHash;  // hash -> index
  };

  std::optional<std::uint64_t> HashOf(std::size_t index);
  bool SameBytes(std::size_t a, std::size_t b);

  std::function<std::string(std::size_t)> nameOf_;
  std::unordered_map<std::int64_t, TSizeBucket> bySize_;
  std::unique_ptr<char[]> buffers_;  // two halves, for comparing two files
};

}  // namespace Nolvex
