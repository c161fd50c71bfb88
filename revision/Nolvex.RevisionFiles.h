// revision/Nolvex.RevisionFiles.h: the files of a git revision as a source of files to
// count: listed from the repository (Brix.GitRevision), selected by masks and the selection
// rules as a walk of the work tree would select them, and each blob counted from its
// stream by the line counter's own tallies, so that a blob and the same bytes on disk give
// the same counts. Nothing is checked out: the work tree is never read or written.
//   place "src", mask "*.c", depth 1 -> "src/a.c", "src/x/b.c"; not "src/x/y/c.c", "a.c"
// The order is the walk's: the mask's directory first, then the others by path, each
// directory's files by name (Brix.NameOrder.h). Links and submodules are no files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filesearch/Brix.FileSelection.h"
#include "filesearch/Brix.WildcardMask.h"
#include "gitrepo/Brix.GitRevision.h"
#include "linecount/Nolvex.LineCounter.h"
#include "util/Brix.Error.h"

namespace Nolvex {

// What ends a run that reads a revision: outside a work tree, an unknown revision, git
// missing or failing, a mask's directory outside the work tree.
class TRevisionError : public Brix::TError {
public:
  explicit TRevisionError(const std::string& message) : TError(message) {}
  std::string_view Kind() const noexcept override { return "TRevisionError"; }
};

// The rules of Brix.FileSelection that apply to the paths of a revision: the exclude and
// exclude-dir masks and no-hidden. Git's ignore rules leave out no tracked file, and every
// file of a revision is tracked: with a revision they leave out nothing.
class TRevisionSelection {
public:
  // Compiles the masks; throws TMaskSetError for a malformed one.
  explicit TRevisionSelection(const Brix::TFileSelectionRules& rules);
  // True when the file at path (below the mask's directory, "/"-separated) is kept: none of
  // its directories excluded or hidden, nor the file itself.
  bool Keeps(std::string_view path) const;

private:
  std::vector<Brix::TPathMask> exclude_;
  std::vector<Brix::TPathMask> excludeDir_;
  bool noHidden_ = false;
};

class TRevisionFiles {
public:
  // Finds the work tree dir lies in, resolves revision there and lists its files; throws
  // TRevisionError naming what failed.
  void Open(const std::string& dir, std::string_view revision);

  const std::string& WorkTree() const { return reader_.Repository().WorkTree; }
  const std::string& CommitId() const { return commitId_; }
  const std::vector<Brix::TRevisionFile>& Files() const { return files_; }

  // The place of dir (an absolute path) in the work tree: "" for its root, else the path
  // below it, "/"-separated; nullopt when dir lies outside the work tree.
  std::optional<std::string> PlaceOf(std::string_view dir) const;
  // Appends the indexes in Files() of the files below place whose names match mask, at
  // most depth levels below it, that selection keeps; in the walk's order. Throws
  // TMaskSetError for a malformed mask.
  void Select(std::string_view place, std::string_view mask, unsigned depth, const TRevisionSelection& selection,
              std::vector<std::uint32_t>& selected) const;

private:
  Brix::TRevisionReader reader_;
  std::string commitId_;
  std::vector<Brix::TRevisionFile> files_;
};

// Counts the blob stream is at (after its Next) as CountStream counts a stream: name names
// it in errors (TFileReadError), path (below the work tree's root) gives its language.
void CountBlob(Brix::TBlobStream& stream, std::string_view name, std::string_view path, TFileStats& stats,
               const TCountOptions& options);

}  // namespace Nolvex
