/*
 * Turns masks into roots, and roots into files that can be paired and opened. MaskRoots borrows
 * the searcher just to split masks, and RerootedAt puts another directory into such roots while
 * keeping their order, so a file's root index means the same on both sides. ListFiles walks the
 * roots, then appends the names given whole, and Open reads by the full name that the listing
 * stored.
 */
#include "treediff/Nolvex.FileSource.h"

#include <algorithm>
#include <utility>

#include "filesearch/Brix.FileSearcher.h"
#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"

namespace Nolvex {

namespace {

// The name below dir, with the delimiters made "/" so that both sides' keys compare.
std::string PathBelow(std::string_view name, std::string_view dir) {
  const std::string_view delimiters = Platform::PathDelimiters();
  // The min keeps substr from throwing when name is shorter than dir. Name "/w/src/x/a.c" below
  // "/w/src" leaves "/x/a.c", and the loop then drops the leading "/".
  std::string_view rest = name.substr(std::min(dir.size(), name.size()));
  while (!rest.empty() && delimiters.find(rest.front()) != std::string_view::npos) rest.remove_prefix(1);
  std::string path(rest);
  for (char& c : path) {
    if (delimiters.find(c) != std::string_view::npos) c = '/';
  }
  return path;
}

}  // namespace

std::vector<TSourceRoot> MaskRoots(const Brix::TStringArray& masks, std::uint16_t depth) {
  Brix::TBrixFileSearcher searcher;
  for (const std::string& mask : masks) searcher.AddInput(mask, depth);
  std::vector<TSourceRoot> roots;
  // Search is not called, so nothing is walked here.
  for (const Brix::TFSItem& item : searcher.Items()) roots.push_back({item.Dir, item.FileMasks, item.RecurseDepth});
  return roots;
}

std::vector<TSourceRoot> RerootedAt(std::vector<TSourceRoot> roots, std::string_view dir) {
  const std::string absolute = Brix::GetAbsolutePath(dir);
  for (TSourceRoot& root : roots) root.Dir = absolute;
  return roots;
}

TDirectorySource::TDirectorySource(std::vector<TSourceRoot> roots, TWalkSettings settings, TListedNames listed)
    : roots_(std::move(roots)), settings_(settings), listed_(std::move(listed)) {}

std::vector<TSourceFile> TDirectorySource::ListFiles() {
  Brix::TBrixFileSearcher searcher;
  searcher.SetFileInfoMode(Brix::TFileInfoMode::fimNamesOnly);
  searcher.SetAcceptDirSymlinks(settings_.AcceptDirSymlinks);
  searcher.SetAcceptFileSymlinks(settings_.AcceptFileSymlinks);
  searcher.SetWalkWorkers(settings_.Workers);
  if (settings_.Filter != nullptr) searcher.SetWalkFilter(settings_.Filter);
  for (const TSourceRoot& root : roots_) searcher.AddInput(root.Dir, root.Masks, root.Depth);
  searcher.Search();
  std::vector<TSourceFile> files;
  const auto& items = searcher.Items();
  for (std::size_t r = 0; r < items.size(); ++r) {
    for (const Brix::TFSResultItem& found : items[r].Results) {
      files.push_back({r, PathBelow(found.FileName, items[r].Dir), found.FileName, {}});
    }
  }
  for (const std::string& name : listed_.Names) {
    std::string fullName = name;
    if (!listed_.Base.empty()) {
      if (Brix::GetAbsolutePath(name) == name) continue;
      fullName = Brix::JoinPath(listed_.Base, name);
      // Checked only with Base set; otherwise a missing file is listed all the same and shows up
      // when it is opened.
      if (!Brix::IsExistingFile(fullName)) continue;
    }
    // One past the last index of roots_, so these names cannot pair with files that a mask found.
    files.push_back({roots_.size(), PathBelow(name, ""), std::move(fullName), {}});
  }
  return files;
}

std::unique_ptr<Platform::TReadFile> TDirectorySource::Open(const TSourceFile& file, std::string& reason) {
  return Platform::FileSystem().OpenRead(file.Name, reason);
}

}  // namespace Nolvex
