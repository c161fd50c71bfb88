// treediff/Nolvex.RevisionSource.h: the files of a git revision as one side of a diff (the
// base of --diff=git:REV, the selection of --rev), listed by the revision's own reader
// (revision/Nolvex.RevisionFiles.h) without a checkout: the
// revision's files below each mask's place in the work tree, selected as the walk selects on
// disk (Nolvex.PathSelection.h), named "REV:path" as git names them, with their blob ids as
// content ids. The blobs a run will open are read ahead in a few streams per batch (Prepare),
// since a stream hands blobs out in the order asked, not one at a time from many threads;
// a blob over 1 MiB is read when opened. A blob is held whole while its file is open.
//   work tree /w, mask "src/*.c", revision file "src/x/a.c"   root 0, path "x/a.c", name "HEAD:src/x/a.c"
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "revision/Nolvex.RevisionFiles.h"
#include "treediff/Nolvex.FileSource.h"

namespace Nolvex {

class TRevisionSource final : public TFileSource {
public:
  // Resolves revision in the work tree of the first root (of the current directory when
  // there is none) and lists it; throws TRevisionError.
  TRevisionSource(std::string revision, std::vector<TSourceRoot> roots, TWalkSettings settings);

  std::vector<TSourceFile> ListFiles() override;
  // Reads the blobs of files ahead, in one stream; throws TRevisionError when it fails.
  void Prepare(std::span<const TSourceFile* const> files) override;
  // A blob Prepare read (read now, alone, when it did not).
  std::unique_ptr<Platform::TReadFile> Open(const TSourceFile& file, std::string& reason) override;

private:
  // Reads the blobs of ids into into (under lock_); false with the error.
  bool ReadBlobs(const std::vector<std::string>& ids, std::map<std::string, std::shared_ptr<const std::string>>& into,
                 std::string& error);

  std::string revision_;
  std::vector<TSourceRoot> roots_;
  TWalkSettings settings_;
  TRevisionFiles files_;
  std::mutex lock_;                                                  // guards the maps ReadBlobs fills
  std::map<std::string, std::shared_ptr<const std::string>> blobs_;  // by id: the batch read ahead
};

}  // namespace Nolvex
