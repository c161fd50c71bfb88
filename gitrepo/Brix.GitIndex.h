// gitrepo/Brix.GitIndex.h: the paths a work tree's index tracks, so that an ignore rule
// never leaves out a tracked file (git's ignore rules apply to untracked files only).
// The index file is read directly (formats 2, 3 and 4, SHA-1 ids): its header, each entry's
// bounds, the entry count and the extensions up to the trailing checksum are checked, and a
// file that fails a check is an error, never a shorter list. What the reader does not know
// (another version, SHA-256 ids, a split or sparse index) is asked of `git ls-files -z`.
// Read directly because a walk with ignore rules then needs no git installed and starts no
// process per nested repository, and it is faster: an index of 200 000 entries (17.9 MB)
// took 4 ms to read and parse in a loop (8-17 ms once in a new process), `git ls-files -z
// --cached` 34-40 ms (bench_gitrepo).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gitrepo/Brix.GitRepository.h"

namespace Brix {

// Tracked paths relative to the work tree's root, "/"-separated, sorted bytewise (as git
// sorts them), each once whatever its merge stages.
class TTrackedPaths {
public:
  // True when path is tracked.
  bool Contains(std::string_view path) const;
  // True when a tracked path lies below directory dir ("" is the root): a walk enters an
  // ignored directory that holds one.
  bool HasAnyBelow(std::string_view dir) const;
  std::size_t Size() const { return offsets_.size(); }
  std::string_view At(std::size_t i) const;

  // Appends path; paths arrive sorted (a repeated last one is dropped).
  void Add(std::string_view path);
  // Room for count paths of bytes in all, so that a list read at once is not copied as it grows.
  void Reserve(std::size_t count, std::size_t bytes);
  void Clear();

private:
  std::size_t LowerBound(std::string_view path) const;  // the first index whose path is not less

  std::string names_;                   // every path, one after the other
  std::vector<std::uint32_t> offsets_;  // where each begins in names_
  // A compact form: 200 000 paths take their bytes and 4 bytes each, not a string apiece.
};

// Reads the index of repository into paths; false with an error naming the file or the
// command. A repository without an index file (nothing added yet) tracks nothing.
bool ReadTrackedPaths(const TGitRepository& repository, TTrackedPaths& paths, std::string& error);

// The same list through `git ls-files -z --cached` (the fall-back, and the measure of the
// direct reader).
bool ListTrackedPathsWithGit(const TGitRepository& repository, TTrackedPaths& paths, std::string& error);

// Parses the bytes of an index file; false with the error (unsupported set when the format
// is one the reader leaves to git).
bool ParseIndex(std::string_view data, TTrackedPaths& paths, bool& unsupported, std::string& error);

}  // namespace Brix
