/*
 * Lists the files of one commit in the order a directory walk would give, and counts their
 * contents. Open comes first, since it fills the commit id and the file list that the selection
 * reads. PlaceOf turns a native directory into a '/'-separated place inside the work tree; Select
 * takes such a place and appends indexes into that file list, asking TRevisionSelection about each
 * path below the place. CountBlob then passes a blob's bytes to CountStream.
 */
#include "revision/Nolvex.RevisionFiles.h"

#include <algorithm>
#include <map>
#include <utility>

#include "filesearch/Brix.DirWalk.h"
#include "filesearch/Brix.NameOrder.h"
#include "platform/Platform.h"

namespace Nolvex {

namespace {

bool IsHiddenName(std::string_view name) { return name.starts_with('.'); }

}  // namespace

// ---- TRevisionSelection -------------------------------------------------------------

TRevisionSelection::TRevisionSelection(const Brix::TFileSelectionRules& rules) : noHidden_(rules.NoHidden) {
  for (const std::string& mask : rules.ExcludeMasks) exclude_.emplace_back(mask);
  for (const std::string& mask : rules.ExcludeDirMasks) excludeDir_.emplace_back(mask);
}

// For "src/gen/a.c" the directory masks see "src" with "src", then "gen" with "src/gen"; the file
// masks see "a.c" with the whole path. One excluded or hidden directory drops everything beneath
// it.
bool TRevisionSelection::Keeps(std::string_view path) const {
  // Each directory on the way down, as a walk would meet it before entering it.
  for (std::size_t start = 0, slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1) {
    const std::string_view name = path.substr(start, slash - start);
    if (noHidden_ && IsHiddenName(name)) return false;
    const std::string_view dirPath = path.substr(0, slash);
    for (const Brix::TPathMask& mask : excludeDir_) {
      if (mask.Matches(name, dirPath)) return false;
    }
  }
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  if (noHidden_ && IsHiddenName(name)) return false;
  return std::none_of(exclude_.begin(), exclude_.end(),
                      [&](const Brix::TPathMask& mask) { return mask.Matches(name, path); });
}

// ---- TRevisionFiles -------------------------------------------------------------------

void TRevisionFiles::Open(const std::string& dir, std::string_view revision) {
  std::string error;
  // Each step needs the result of the one before, so the chain stops at the first failure and
  // throws with that step's error.
  if (!reader_.Open(dir, error) || !reader_.ResolveCommit(revision, commitId_, error) ||
      !reader_.ListFiles(commitId_, files_, error))
    throw TRevisionError(error);
}

// Gives an empty string for the work tree itself and nullopt for a directory outside it. The
// comparison is textual, so dir has to be spelled the way WorkTree() spells its path.
std::optional<std::string> TRevisionFiles::PlaceOf(std::string_view dir) const {
  const std::string_view delimiters = Platform::PathDelimiters();
  auto isDelimiter = [&](char c) { return delimiters.find(c) != std::string_view::npos; };
  std::string_view root = WorkTree();
  while (root.size() > 1 && isDelimiter(root.back())) root.remove_suffix(1);
  while (dir.size() > 1 && isDelimiter(dir.back())) dir.remove_suffix(1);
  if (!dir.starts_with(root)) return std::nullopt;
  std::string_view rest = dir.substr(root.size());
  // Keeps "/repository" from passing as a place inside "/repo". A root such as "/" still ends in
  // its delimiter, so there the rest may start with a name.
  if (!rest.empty() && !isDelimiter(rest.front()) && !isDelimiter(root.back())) return std::nullopt;
  while (!rest.empty() && isDelimiter(rest.front())) rest.remove_prefix(1);
  std::string place(rest);
  std::replace_if(place.begin(), place.end(), isDelimiter, '/');
  return place;
}

void TRevisionFiles::Select(std::string_view place, std::string_view mask, unsigned depth,
                            const TRevisionSelection& selection, std::vector<std::uint32_t>& selected) const {
  const Brix::TWildcardMask nameMask(mask, Brix::WalkCaseSensitive);
  // The closing slash keeps place "src" from taking in "src2/a.c"; an empty place gives an empty
  // prefix, which every path matches.
  const std::string prefix = place.empty() ? std::string() : std::string(place) + "/";
  // The files kept, by their directory below place ("" for place itself).
  std::map<std::string, std::vector<std::uint32_t>> byDir;
  for (std::uint32_t i = 0; i < files_.size(); ++i) {
    const std::string_view path = files_[i].Path;
    if (!path.starts_with(prefix)) continue;
    const std::string_view below = path.substr(prefix.size());
    const std::size_t slash = below.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? below : below.substr(slash + 1);
    // Depth 0 keeps only files directly in place; "a/b/c.txt" has two slashes and needs a depth of
    // at least 2.
    if (static_cast<unsigned>(std::count(below.begin(), below.end(), '/')) > depth) continue;
    if (!nameMask.Matches(name) || !selection.Keeps(below)) continue;
    byDir[std::string(slash == std::string_view::npos ? std::string_view() : below.substr(0, slash))].push_back(i);
  }
  // The walk's order: place first, then the directories by path (in the native form, as
  // the walk compares them), each one's files by name.
  std::vector<const std::string*> dirs;
  std::vector<std::string> nativeDirs;
  for (const auto& entry : byDir) {
    // The pointers stay good because byDir is not changed after this loop begins.
    dirs.push_back(&entry.first);
    std::string native = entry.first;
    std::replace(native.begin(), native.end(), '/', Platform::PathSeparator());
    nativeDirs.push_back(std::move(native));
  }
  // Indexes are sorted rather than the names, so dirs and nativeDirs stay parallel.
  std::vector<std::uint32_t> order(dirs.size());
  for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  Brix::TNameSorter sorter;
  sorter.Sort(order, [&](std::uint32_t k) -> std::string_view { return nativeDirs[k]; });
  std::stable_partition(order.begin(), order.end(), [&](std::uint32_t k) { return dirs[k]->empty(); });
  for (const std::uint32_t k : order) {
    const std::vector<std::uint32_t>& files = byDir.at(*dirs[k]);
    // Positions within this directory's list: files {4, 9} sorted to positions {1, 0} append 9,
    // then 4.
    std::vector<std::uint32_t> positions(files.size());
    for (std::uint32_t p = 0; p < positions.size(); ++p) positions[p] = p;
    sorter.Sort(positions, [&](std::uint32_t p) -> std::string_view {
      const std::string_view path = files_[files[p]].Path;
      return path.substr(path.rfind('/') + 1);
    });
    for (const std::uint32_t p : positions) selected.push_back(files[p]);
  }
}

// ---- Counting a blob ------------------------------------------------------------------

void CountBlob(Brix::TBlobStream& stream, std::string_view name, std::string_view path, TFileStats& stats,
               const TCountOptions& options) {
  std::string error;
  CountStream(
      [&](unsigned char* buffer, std::size_t size) {
        const std::int64_t got = stream.Read(buffer, size, error);
        // Must precede the cast, which would turn a negative result into a huge size.
        if (got < 0) throw TFileReadError(name, error);
        return static_cast<std::size_t>(got);
      },
      path, stats, options);
}

}  // namespace Nolvex
