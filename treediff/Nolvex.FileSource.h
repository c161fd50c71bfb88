// treediff/Nolvex.FileSource.h: where the files of one side of a diff come from. A source
// lists its files root by root (a root is one mask's directory and name patterns), each with
// its path below the root, which is what files pair by, and opens them for reading. The work
// tree (and a directory given as the base) is a TDirectorySource; a git revision is another
// body of the same interface (Nolvex.RevisionSource.h).
//   mask "src/*.c", file "/w/src/x/a.c"   root 0, path "x/a.c", name "/w/src/x/a.c"
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/Brix.Strings.h"

namespace Platform {
class TReadFile;
}

namespace Brix {
class TWalkFilter;
}

namespace Nolvex {

// One file of a side.
struct TSourceFile {
  std::size_t Root = 0;    // the mask it was found by, in command-line order
  std::string Path;        // below the root's directory, "/"-separated: the pairing key
  std::string Name;        // as reports show it (the full name on disk)
  std::string ContentId;   // equal non-empty ids mean equal bytes (a blob id); "" when unknown
  std::int64_t Size = -1;  // bytes, where the listing tells (a blob's size); -1 when it does not
};

// True when both ids are known and equal: the same bytes without reading either.
inline bool SameContentIds(const TSourceFile& a, const TSourceFile& b) {
  return !a.ContentId.empty() && a.ContentId == b.ContentId;
}

class TFileSource {
public:
  virtual ~TFileSource() = default;
  // Every file, root by root, each root's in the order its walk found them.
  virtual std::vector<TSourceFile> ListFiles() = 0;
  // The files about to be opened, in order: a source that reads in one stream reads them
  // ahead. Called on one thread, between batches of Open.
  virtual void Prepare(std::span<const TSourceFile* const> /*files*/) {}
  // Opens a listed file; null, with reason, when it cannot be. Called from several threads.
  virtual std::unique_ptr<Platform::TReadFile> Open(const TSourceFile& file, std::string& reason) = 0;
};

// One mask as the searcher splits it: a directory, the name patterns and the depth.
struct TSourceRoot {
  std::string Dir;
  Brix::TStringArray Masks;
  std::uint16_t Depth = 0;
};

// The roots of masks as typed (relative to the current directory), one per mask.
std::vector<TSourceRoot> MaskRoots(const Brix::TStringArray& masks, std::uint16_t depth);
// The same roots with dir in place of each root's directory: the base of a directory diff.
std::vector<TSourceRoot> RerootedAt(std::vector<TSourceRoot> roots, std::string_view dir);

// How a directory source walks.
struct TWalkSettings {
  bool AcceptFileSymlinks = false;
  bool AcceptDirSymlinks = false;
  const Brix::TWalkFilter* Filter = nullptr;  // not owned; outlives ListFiles
  unsigned Workers = 1;
};

// Names given whole (a --files-from list), after the roots' files as one more root: each
// pairs by its name as given. With Base set, each relative name stands for that path below
// Base and is listed only where it is a file there; an absolute name is then never listed.
struct TListedNames {
  Brix::TStringArray Names;
  std::string Base;
};

// Files on disk below each root, found as the counting run finds them, then the listed ones.
class TDirectorySource final : public TFileSource {
public:
  TDirectorySource(std::vector<TSourceRoot> roots, TWalkSettings settings, TListedNames listed = {});
  std::vector<TSourceFile> ListFiles() override;
  std::unique_ptr<Platform::TReadFile> Open(const TSourceFile& file, std::string& reason) override;

private:
  std::vector<TSourceRoot> roots_;
  TWalkSettings settings_;
  TListedNames listed_;
};

}  // namespace Nolvex
