#include "filesearch/Brix.FileSelection.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "filesearch/Brix.DirWalk.h"
#include "filesearch/Brix.FileUtils.h"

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

// ---- The scope of one directory ------------------------------------------------

class TSelectionScope final : public TDirScope {
public:
  TSelectionScope(const TFileSelection& owner, std::string relStart, std::string relRoot,
                  std::shared_ptr<const TGitIgnoreChain> chain, bool allIgnored)
      : owner_(owner), relStart_(std::move(relStart)), relRoot_(std::move(relRoot)), chain_(std::move(chain)),
        allIgnored_(allIgnored) {}

  bool Keeps(const Platform::TDirEntry& entry, bool isDir) const override {
    if (owner_.rules_.NoHidden && owner_.IsHidden(entry)) return false;
    if (isDir && owner_.rules_.NoVcsDirs && IsVcsDirName(entry.Name)) return false;
    if (owner_.rules_.GitIgnore && (allIgnored_ || entry.Name == GitDirName)) return false;
    const std::vector<TPathMask>& excluded = isDir ? owner_.excludeDir_ : owner_.exclude_;
    if (!excluded.empty()) {
      const std::string path = JoinRelative(relStart_, entry.Name);
      for (const TPathMask& mask : excluded) {
        if (mask.Matches(entry.Name, path)) return false;
      }
    }
    return !IsGitIgnored(entry.Name, isDir);
  }

  std::shared_ptr<const TDirScope> Enter(std::string_view name, const std::string& path,
                                         const std::vector<Platform::TDirEntry>& entries) const override {
    std::string relRoot = JoinRelative(relRoot_, name);
    std::shared_ptr<const TGitIgnoreChain> chain = chain_;
    if (owner_.rules_.GitIgnore && ListsRegularFile(entries, IgnoreFileName)) {
      if (auto list = owner_.LoadIgnoreFile(JoinPath(path, IgnoreFileName), relRoot))
        chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
    }
    return std::make_shared<const TSelectionScope>(owner_, JoinRelative(relStart_, name), std::move(relRoot),
                                                   std::move(chain), allIgnored_);
  }

private:
  bool IsGitIgnored(std::string_view name, bool isDir) const {
    return chain_ && chain_->IsIgnored(JoinRelative(relRoot_, name), isDir);
  }

  const TFileSelection& owner_;
  const std::string relStart_;  // below the start directory, "/"-separated; "" for it
  const std::string relRoot_;   // below the work tree's root
  const std::shared_ptr<const TGitIgnoreChain> chain_;
  const bool allIgnored_;       // the start directory lies in an ignored directory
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

std::shared_ptr<const TGitIgnoreList> TFileSelection::LoadIgnoreFile(const std::string& path,
                                                                      std::string baseDir) const {
  // Keyed by the directory it is compiled for too: outside a work tree two walks may see
  // one file from different roots.
  const std::string key = baseDir + '\0' + path;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    if (const auto found = ignoreFiles_.find(key); found != ignoreFiles_.end()) return found->second;
  }
  std::string text;
  std::string reason;
  std::shared_ptr<const TGitIgnoreList> list;
  const bool read = ReadSmallFile(path, text, reason);
  if (read) list = std::make_shared<const TGitIgnoreList>(text, std::move(baseDir));
  const std::lock_guard<std::mutex> guard(lock_);
  // Shown as the user would write it: no long-path marker.
  if (!read) warnings_.emplace(path, "cannot read \"" + RemoveLongPathPrefix(path) + "\": " + reason);
  return ignoreFiles_.emplace(key, std::move(list)).first->second;
}

std::shared_ptr<const TDirScope> TFileSelection::Start(const std::string& path,
                                                       const std::vector<Platform::TDirEntry>& entries) const {
  std::shared_ptr<const TGitIgnoreChain> chain;
  std::string relRoot;
  bool allIgnored = false;
  if (rules_.GitIgnore) {
    // The work tree's root: the start directory or the nearest one above it holding .git.
    const TPathRules pathRules = NativePathRules();
    std::vector<std::string> below;  // names from the root down to the start directory
    std::string root = path;
    bool found = std::any_of(entries.begin(), entries.end(), [](const Platform::TDirEntry& e) {
      return e.Name == GitDirName;
    });
    for (std::string dir = path; !found;) {
      const std::string parent = GetDirPart(dir, pathRules);
      if (parent.empty() || parent == dir) break;
      below.push_back(GetNamePart(dir, pathRules));
      dir = parent;
      if (Platform::FileSystem().GetStatus(JoinPath(dir, GitDirName, pathRules), false).Type !=
          Platform::TFileType::ftNone) {
        found = true;
        root = dir;
      }
    }
    if (!found) below.clear();  // outside a work tree the rules start here
    std::reverse(below.begin(), below.end());
    const std::string gitDir = JoinPath(found ? root : path, GitDirName, pathRules);
    if (found && Platform::FileSystem().GetStatus(gitDir, false).Type == Platform::TFileType::ftDirectory) {
      const std::string excludeFile = JoinPath(JoinPath(gitDir, "info", pathRules), "exclude", pathRules);
      if (Platform::FileSystem().GetStatus(excludeFile, false).Type == Platform::TFileType::ftRegular) {
        chain = std::make_shared<const TGitIgnoreChain>(nullptr, LoadIgnoreFile(excludeFile, ""));
      }
    }
    // The directories between the root and the start: their ignore files hold here, and
    // one of them being ignored leaves everything below ignored, as it is for git.
    std::string dir = found ? root : path;
    for (const std::string& name : below) {
      const std::string ignoreFile = JoinPath(dir, IgnoreFileName, pathRules);
      if (Platform::FileSystem().GetStatus(ignoreFile, false).Type == Platform::TFileType::ftRegular) {
        if (auto list = LoadIgnoreFile(ignoreFile, relRoot))
          chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
      }
      const std::string child = JoinRelative(relRoot, name);
      if (name == GitDirName || (chain && chain->IsIgnored(child, true))) allIgnored = true;
      relRoot = child;
      dir = JoinPath(dir, name, pathRules);
    }
    if (ListsRegularFile(entries, IgnoreFileName)) {
      if (auto list = LoadIgnoreFile(JoinPath(path, IgnoreFileName, pathRules), relRoot))
        chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
    }
  }
  return std::make_shared<const TSelectionScope>(*this, "", std::move(relRoot), std::move(chain), allIgnored);
}

TStringArray TFileSelection::Warnings() const {
  const std::lock_guard<std::mutex> guard(lock_);
  TStringArray list;
  for (const auto& [path, text] : warnings_) list.push_back(text);
  return list;
}

}  // namespace Brix
