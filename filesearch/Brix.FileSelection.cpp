#include "filesearch/Brix.FileSelection.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "filesearch/Brix.DirWalk.h"
#include "filesearch/Brix.FileUtils.h"
#include "gitrepo/Brix.GitIndex.h"
#include "gitrepo/Brix.GitRepository.h"

namespace Brix {

namespace {

constexpr std::string_view GitDirName = ".git";
constexpr std::string_view IgnoreFileName = ".gitignore";
// The metadata directories of the version-control systems in use.
constexpr std::string_view VcsDirNames[] = {".git", ".hg", ".svn", ".bzr", "_darcs", "CVS"};

bool IsVcsDirName(std::string_view name) {
  return std::find(std::begin(VcsDirNames), std::end(VcsDirNames), name) != std::end(VcsDirNames);
}

bool IsMaskSeparator(char c) { return c == '/' || c == Platform::PathSeparator(); }

std::string JoinRelative(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path.append(dir).append("/").append(name);
  return path;
}

bool ListsEntry(const std::vector<Platform::TDirEntry>& entries, std::string_view name) {
  return std::any_of(entries.begin(), entries.end(), [name](const Platform::TDirEntry& e) { return e.Name == name; });
}

bool ListsRegularFile(const std::vector<Platform::TDirEntry>& entries, std::string_view name) {
  return std::any_of(entries.begin(), entries.end(), [name](const Platform::TDirEntry& e) {
    return e.Name == name && e.Type == Platform::TFileType::ftRegular;
  });
}

// The whole file through the platform layer; false with the OS's reason. Short of
// descriptors it throws TOutOfHandlesError: the walk makes room and asks again.
bool ReadSmallFile(const std::string& path, std::string& text, std::string& reason) {
  Platform::TOpenFailure failure;
  const std::unique_ptr<Platform::TReadFile> file = Platform::FileSystem().OpenReadWithFailure(path, failure);
  if (!file) {
    if (failure.OutOfHandles) throw TOutOfHandlesError(RemoveLongPathPrefix(path), failure.Reason);
    reason = failure.Reason;
    return false;
  }
  char buffer[16384];
  for (;;) {
    const std::int64_t n = file->Read(buffer, sizeof buffer, reason);
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

// ---- TPathMask ----------------------------------------------------------------

TPathMask::TPathMask(std::string_view maskText) {
  while (!maskText.empty() && IsMaskSeparator(maskText.back())) maskText.remove_suffix(1);
  isPath_ = std::any_of(maskText.begin(), maskText.end(), IsMaskSeparator);
  if (!isPath_) {
    parts_.emplace_back(maskText, WalkCaseSensitive);
    anyDepth_.push_back(false);
    return;
  }
  if (maskText.starts_with("./")) maskText.remove_prefix(2);
  if (!maskText.empty() && IsMaskSeparator(maskText.front())) maskText.remove_prefix(1);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= maskText.size(); ++i) {
    if (i < maskText.size() && !IsMaskSeparator(maskText[i])) continue;
    const std::string_view part = maskText.substr(start, i - start);
    anyDepth_.push_back(part == "**");
    parts_.emplace_back(part, WalkCaseSensitive);
    start = i + 1;
  }
}

bool TPathMask::Matches(std::string_view name, std::string_view path) const {
  if (!isPath_) return parts_[0].Matches(name);
  std::vector<std::string_view> components;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    components.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // reached[k]: the first k components are matched by the parts so far.
  const std::size_t n = components.size();
  std::vector<bool> reached(n + 1, false), next(n + 1, false);
  reached[0] = true;
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    std::fill(next.begin(), next.end(), false);
    if (anyDepth_[p]) {
      // A last "**" stands for what is inside, as in git's rules: "a/**" is not "a" itself.
      const bool inside = p + 1 == parts_.size() && p > 0;
      const auto first = std::find(reached.begin(), reached.end(), true);
      if (first != reached.end() && !(inside && first + 1 == reached.end()))
        std::fill(next.begin() + (first - reached.begin()) + (inside ? 1 : 0), next.end(), true);
    } else {
      for (std::size_t k = 0; k < n; ++k) {
        if (reached[k] && parts_[p].Matches(components[k])) next[k + 1] = true;
      }
    }
    reached.swap(next);
  }
  return reached[n];
}

// ---- The work trees a walk meets -------------------------------------------------

// One work tree: its repository (none for a nested one whose .git cannot be read) and the
// paths its index tracks, read at the first entry an ignore rule leaves out: a tree where
// nothing is ignored never reads its index. (Reading it ahead on a thread of its own
// gained nothing measurable on 200 000 tracked files: the walk meets an ignored entry
// within its first levels.)
class TWorkTree {
public:
  TWorkTree(std::optional<TGitRepository> repository, const TFileSelection& owner)
      : repository_(std::move(repository)), owner_(owner) {}

  const std::optional<TGitRepository>& Repository() const { return repository_; }

  // True when path (below the root) is tracked, or for a directory (isDir) holds a tracked path.
  bool Tracks(std::string_view path, bool isDir) const {
    if (!repository_) return false;
    std::call_once(read_, [this] {
      std::string error;
      if (!ReadTrackedPaths(*repository_, tracked_, error)) {
        tracked_.Clear();  // the ignore rules alone then decide, as outside a work tree
        owner_.Warn(repository_->GitDir, error);
      }
    });
    return tracked_.Contains(path) || (isDir && tracked_.HasAnyBelow(path));
  }

private:
  const std::optional<TGitRepository> repository_;
  const TFileSelection& owner_;
  mutable std::once_flag read_;
  mutable TTrackedPaths tracked_;
};

// ---- The scope of one directory ------------------------------------------------

// Where a directory lies for the ignore rules.
enum class TIgnoreState {
  isOpen,     // the rules decide, and what they leave out is kept when tracked
  isIgnored,  // inside an ignored directory entered for its tracked paths: only those
  isGitDir,   // inside .git: nothing
};

class TSelectionScope final : public TDirScope {
public:
  TSelectionScope(const TFileSelection& owner, std::string relStart, std::string relRoot,
                  std::shared_ptr<const TGitIgnoreChain> chain, std::shared_ptr<const TWorkTree> workTree,
                  TIgnoreState state)
      : owner_(owner), relStart_(std::move(relStart)), relRoot_(std::move(relRoot)), chain_(std::move(chain)),
        workTree_(std::move(workTree)), state_(state) {}

  bool Keeps(const Platform::TDirEntry& entry, bool isDir) const override {
    const bool git = owner_.rules_.GitIgnore;
    if (owner_.rules_.NoHidden && owner_.IsHidden(entry)) return false;
    if (isDir && owner_.rules_.NoVcsDirs && IsVcsDirName(entry.Name)) return false;
    if (git && (state_ == TIgnoreState::isGitDir || entry.Name == GitDirName)) return false;
    const std::vector<TPathMask>& excluded = isDir ? owner_.excludeDir_ : owner_.exclude_;
    if (!excluded.empty()) {
      const std::string path = JoinRelative(relStart_, entry.Name);
      for (const TPathMask& mask : excluded) {
        if (mask.Matches(entry.Name, path)) return false;
      }
    }
    if (!git || (state_ == TIgnoreState::isOpen && !chain_)) return true;
    const std::string path = JoinRelative(relRoot_, entry.Name);
    if (state_ == TIgnoreState::isOpen && !IsGitIgnored(path, isDir)) return true;
    // git's ignore rules hold for untracked paths only.
    return workTree_ && workTree_->Tracks(path, isDir);
  }

  std::shared_ptr<const TDirScope> Enter(std::string_view name, const std::string& path,
                                         const std::vector<Platform::TDirEntry>& entries) const override {
    std::string relStart = JoinRelative(relStart_, name);
    if (!owner_.rules_.GitIgnore) {
      return std::make_shared<const TSelectionScope>(owner_, std::move(relStart), "", nullptr, nullptr, state_);
    }
    std::string relRoot = JoinRelative(relRoot_, name);
    std::shared_ptr<const TGitIgnoreChain> chain = chain_;
    std::shared_ptr<const TWorkTree> workTree = workTree_;
    TIgnoreState state = state_;
    if (state == TIgnoreState::isOpen && IsGitIgnored(relRoot, true)) state = TIgnoreState::isIgnored;
    // A nested repository is a work tree of its own: its rules and its index from here
    // down, none of the outer ones. (Whether it is entered at all was the outer rules' say.)
    if (state != TIgnoreState::isGitDir && ListsEntry(entries, GitDirName)) {
      const std::string dir = RemoveLongPathPrefix(path);
      if (IsRepositoryRoot(dir)) {
        workTree = std::make_shared<const TWorkTree>(RepositoryAt(dir), owner_);
        chain = owner_.ExcludeChain(*workTree);
        relRoot.clear();
        state = TIgnoreState::isOpen;
      }
    }
    // Inside an ignored directory the rules decide nothing more: no file of them is read.
    if (state == TIgnoreState::isOpen && ListsRegularFile(entries, IgnoreFileName)) {
      if (auto list = owner_.LoadIgnoreFile(JoinPath(path, IgnoreFileName), relRoot))
        chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
    }
    return std::make_shared<const TSelectionScope>(owner_, std::move(relStart), std::move(relRoot), std::move(chain),
                                                   std::move(workTree), state);
  }

private:
  bool IsGitIgnored(const std::string& path, bool isDir) const { return chain_ && chain_->IsIgnored(path, isDir); }

  const TFileSelection& owner_;
  const std::string relStart_;  // below the start directory, "/"-separated; "" for it
  const std::string relRoot_;   // below the work tree's root
  const std::shared_ptr<const TGitIgnoreChain> chain_;
  const std::shared_ptr<const TWorkTree> workTree_;  // nullptr outside every work tree
  const TIgnoreState state_;
};

// ---- TFileSelection -------------------------------------------------------------

TFileSelection::TFileSelection(TFileSelectionRules rules) : rules_(std::move(rules)) {
  for (const std::string& mask : rules_.ExcludeMasks) exclude_.emplace_back(mask);
  for (const std::string& mask : rules_.ExcludeDirMasks) excludeDir_.emplace_back(mask);
}

TFileSelection::~TFileSelection() = default;

bool TFileSelection::IsHidden(const Platform::TDirEntry& entry) const {
  return entry.Name.starts_with('.') || entry.Hidden;
}

void TFileSelection::Warn(const std::string& path, std::string text) const {
  const std::lock_guard<std::mutex> guard(lock_);
  warnings_.emplace(path, std::move(text));
}

std::shared_ptr<const TGitIgnoreList> TFileSelection::LoadIgnoreFile(const std::string& path,
                                                                      std::string baseDir) const {
  // Not cached: a walk reads each ignore file once, and its patterns go when the last
  // directory below it is listed.
  std::string text;
  std::string reason;
  if (!ReadSmallFile(path, text, reason)) {
    // Shown as the user would write it: no long-path marker.
    Warn(path, "cannot read \"" + RemoveLongPathPrefix(path) + "\": " + reason);
    return nullptr;
  }
  return std::make_shared<const TGitIgnoreList>(text, std::move(baseDir));
}

std::shared_ptr<const TGitIgnoreChain> TFileSelection::ExcludeChain(const TWorkTree& workTree) const {
  if (!workTree.Repository()) return nullptr;
  const std::string excludeFile = workTree.Repository()->InfoExcludePath();
  if (Platform::FileSystem().GetStatus(excludeFile, true).Type != Platform::TFileType::ftRegular) return nullptr;
  return std::make_shared<const TGitIgnoreChain>(nullptr, LoadIgnoreFile(excludeFile, ""));
}

std::shared_ptr<const TDirScope> TFileSelection::Start(const std::string& path,
                                                       const std::vector<Platform::TDirEntry>& entries) const {
  if (!rules_.GitIgnore) return std::make_shared<const TSelectionScope>(*this, "", "", nullptr, nullptr,
                                                                        TIgnoreState::isOpen);
  // The work tree's root: the start directory or the nearest one above it holding a
  // repository (a .git that is none does not end the search, as for git).
  const TPathRules pathRules = NativePathRules();
  std::vector<std::string> below;  // names from the root down to the start directory
  std::string root = path;
  bool found = ListsEntry(entries, GitDirName) && IsRepositoryRoot(RemoveLongPathPrefix(path));
  for (std::string dir = path; !found;) {
    const std::string parent = GetDirPart(dir, pathRules);
    if (parent.empty() || parent == dir) break;
    below.push_back(GetNamePart(dir, pathRules));
    dir = parent;
    if (IsRepositoryRoot(RemoveLongPathPrefix(dir))) {
      found = true;
      root = dir;
    }
  }
  if (!found) below.clear();  // outside a work tree the rules start here
  std::reverse(below.begin(), below.end());
  std::shared_ptr<const TWorkTree> workTree;
  std::shared_ptr<const TGitIgnoreChain> chain;
  if (found) {
    workTree = std::make_shared<const TWorkTree>(RepositoryAt(RemoveLongPathPrefix(root)), *this);
    chain = ExcludeChain(*workTree);
  }
  // The directories between the root and the start: their ignore files hold here, and
  // one of them being ignored leaves everything below it ignored but what is tracked, as
  // it is for git.
  TIgnoreState state = TIgnoreState::isOpen;
  std::string relRoot;
  std::string dir = found ? root : path;
  for (const std::string& name : below) {
    const std::string ignoreFile = JoinPath(dir, IgnoreFileName, pathRules);
    if (state == TIgnoreState::isOpen &&
        Platform::FileSystem().GetStatus(ignoreFile, false).Type == Platform::TFileType::ftRegular) {
      if (auto list = LoadIgnoreFile(ignoreFile, relRoot))
        chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
    }
    const std::string child = JoinRelative(relRoot, name);
    if (name == GitDirName) {
      state = TIgnoreState::isGitDir;
    } else if (state == TIgnoreState::isOpen && chain && chain->IsIgnored(child, true)) {
      state = TIgnoreState::isIgnored;
    }
    relRoot = child;
    dir = JoinPath(dir, name, pathRules);
  }
  if (state == TIgnoreState::isOpen && ListsRegularFile(entries, IgnoreFileName)) {
    if (auto list = LoadIgnoreFile(JoinPath(path, IgnoreFileName, pathRules), relRoot))
      chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
  }
  return std::make_shared<const TSelectionScope>(*this, "", std::move(relRoot), std::move(chain), std::move(workTree),
                                                 state);
}

TStringArray TFileSelection::Warnings() const {
  const std::lock_guard<std::mutex> guard(lock_);
  TStringArray list;
  for (const auto& [path, text] : warnings_) list.push_back(text);
  return list;
}

}  // namespace Brix
