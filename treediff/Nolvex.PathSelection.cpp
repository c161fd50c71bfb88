/*
 * Selects from a flat list of "/"-separated paths by walking them as if they were directories on
 * disk. TreeOf rebuilds the directories from the paths, then SelectPaths goes down from RootDir
 * one level at a time, passing each directory's filter scope on to its subdirectories and testing
 * file names against the masks. The result holds positions in paths, in walk order.
 */
#include "treediff/Nolvex.PathSelection.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "filesearch/Brix.FileUtils.h"
#include "filesearch/Brix.WalkFilter.h"
#include "filesearch/Brix.WildcardMask.h"
#include "platform/Platform.h"

namespace Nolvex {

namespace {

// One directory of the listing: its files (name, position in paths) and subdirectories.
struct TListedDir {
  // The names are views into the caller's paths, which must stay alive and unchanged as long as
  // the tree is used.
  std::vector<std::pair<std::string_view, std::size_t>> Files;
  std::vector<std::string_view> SubDirs;
};

using TListedTree = std::map<std::string, TListedDir, std::less<>>;

// The directory that holds path, and each of its ancestors, with their entries.
TListedTree TreeOf(std::span<const std::string> paths) {
  TListedTree tree;
  // Makes the top directory exist even for an empty list.
  tree[""];
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string_view path = paths[i];
    const std::size_t slash = path.rfind('/');
    const std::string_view dir = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    tree[std::string(dir)].Files.emplace_back(path.substr(slash == std::string_view::npos ? 0 : slash + 1), i);
    // Each ancestor lists the next directory down once, when that directory is first met.
    for (std::string_view child = dir; !child.empty();) {
      const std::size_t up = child.rfind('/');
      const std::string_view parent = up == std::string_view::npos ? std::string_view() : child.substr(0, up);
      const std::string_view name = child.substr(up == std::string_view::npos ? 0 : up + 1);
      auto& subDirs = tree[std::string(parent)].SubDirs;
      // A directory already listed had its own ancestors linked when it was first met, so the
      // climb can stop. After "a/b/x", the path "a/d/y" adds "d" to "a", finds "a" at the top and
      // ends.
      if (std::find(subDirs.begin(), subDirs.end(), name) != subDirs.end()) break;
      subDirs.push_back(name);
      child = parent;
    }
  }
  for (auto& [dir, listed] : tree) {
    std::sort(listed.Files.begin(), listed.Files.end());
    std::sort(listed.SubDirs.begin(), listed.SubDirs.end());
  }
  return tree;
}

std::string JoinListed(std::string_view dir, std::string_view name) {
  return dir.empty() ? std::string(name) : std::string(dir) + "/" + std::string(name);
}

std::vector<Platform::TDirEntry> EntriesOf(const TListedDir& dir) {
  std::vector<Platform::TDirEntry> entries;
  for (const auto& [name, at] : dir.Files)
    entries.push_back({std::string(name), Platform::TFileType::ftRegular, false});
  for (const std::string_view name : dir.SubDirs)
    entries.push_back({std::string(name), Platform::TFileType::ftDirectory, false});
  return entries;
}

}  // namespace

std::vector<std::size_t> SelectPaths(std::span<const std::string> paths, const TPathSelection& selection) {
  std::vector<Brix::TWildcardMask> masks;
  for (const std::string& mask : selection.Masks) masks.emplace_back(mask, false);
  const TListedTree tree = TreeOf(paths);
  const auto diskPath = [&](std::string_view dir) {
    return dir.empty() ? selection.DiskTop : Brix::JoinPath(selection.DiskTop, dir);
  };
  struct TLevelDir {
    std::string Path;
    std::shared_ptr<const Brix::TDirScope> Scope;
  };
  std::vector<std::size_t> selected;
  std::vector<TLevelDir> level;
  // An unknown RootDir selects nothing. This check also lets the lookups below use find without
  // testing for end.
  if (tree.count(selection.RootDir) == 0) return selected;
  level.push_back({selection.RootDir, nullptr});
  for (unsigned depth = 0; !level.empty(); ++depth) {
    // Sorted by whole path, since order by parent can differ: "a" comes before "a-b", but "a-b/x"
    // comes before "a/x".
    std::sort(level.begin(), level.end(), [](const TLevelDir& a, const TLevelDir& b) { return a.Path < b.Path; });
    std::vector<TLevelDir> next;
    for (TLevelDir& dir : level) {
      const TListedDir& listed = tree.find(dir.Path)->second;
      // Only the starting directory calls Start; deeper scopes come from their parent's Enter, and
      // without a filter they all stay null.
      if (selection.Filter != nullptr && depth == 0)
        dir.Scope = selection.Filter->Start(diskPath(dir.Path), EntriesOf(listed));
      for (const auto& file : listed.Files) {
        const auto& name = file.first;
        if (dir.Scope != nullptr &&
            !dir.Scope->Keeps({std::string(name), Platform::TFileType::ftRegular, false}, false))
          continue;
        // A file that matches several masks is still selected once; with no masks, none is.
        if (std::any_of(masks.begin(), masks.end(), [&](const Brix::TWildcardMask& m) { return m.Matches(name); }))
          selected.push_back(file.second);
      }
      // Tested after the files, so Depth 0 still selects those directly in RootDir.
      if (depth >= selection.Depth) continue;
      for (const std::string_view name : listed.SubDirs) {
        const std::string path = JoinListed(dir.Path, name);
        std::shared_ptr<const Brix::TDirScope> scope;
        if (dir.Scope != nullptr) {
          // A directory the scope rejects is dropped with everything below it.
          if (!dir.Scope->Keeps({std::string(name), Platform::TFileType::ftDirectory, false}, true)) continue;
          scope = dir.Scope->Enter(name, diskPath(path), EntriesOf(tree.find(path)->second));
        }
        next.push_back({path, std::move(scope)});
      }
    }
    level = std::move(next);
  }
  return selected;
}

}  // namespace Nolvex
