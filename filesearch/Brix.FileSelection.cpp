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

// Uses "/" on every platform, because TPathMask::Matches splits at that character alone. An empty
// dir adds no separator: "" and "a" give "a", "src" and "a" give "src/a".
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

// Works on the listing already read, so no further lookup is needed. The name must match in case,
// and a link or directory of that name does not count.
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
  // Trailing separators are gone by now, so "build/" is still a name mask that applies at any
  // level, while "/build" is a path mask tied to the start directory.
  isPath_ = std::any_of(maskText.begin(), maskText.end(), IsMaskSeparator);
  if (!isPath_) {
    parts_.emplace_back(maskText, WalkCaseSensitive);
    anyDepth_.push_back(false);
    return;
  }
  if (maskText.starts_with("./")) maskText.remove_prefix(2);
  // A separator left in front would make the split below begin with an empty part.
  if (!maskText.empty() && IsMaskSeparator(maskText.front())) maskText.remove_prefix(1);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= maskText.size(); ++i) {
    if (i < maskText.size() && !IsMaskSeparator(maskText[i])) continue;
    const std::string_view part = maskText.substr(start, i - start);
    anyDepth_.push_back(part == "**");
    // A "**" part is stored here too, only to keep parts_ and anyDepth_ at the same indexes;
    // Matches looks at the flag first.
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

constexpr std::string_view AttributesFileName = ".gitattributes";
constexpr std::string_view VendoredAttribute = "linguist-vendored";
constexpr std::string_view GeneratedAttribute = "linguist-generated";
constexpr std::string_view LanguageAttribute = "linguist-language";

// What a scope knows of the work tree's attributes.
struct TAttributeScope {
  std::shared_ptr<const TGitAttributesList> Top;     // the repository's info/attributes
  std::shared_ptr<const TGitAttributesChain> Chain;  // the .gitattributes from here up
  bool InVendoredDir = false;                        // a directory from the root down to here is on the vendored list
  // Some attributes file read so far may keep a vendored path: its directory is entered
  // and each path judged, instead of the directory being left out whole.
  bool MayKeepVendored = false;
  bool MayNameLanguage = false;  // some file read so far gives linguist-language a value

  // A work tree's scope at its root: its repository's attributes file alone.
  explicit TAttributeScope(std::shared_ptr<const TGitAttributesList> top = nullptr)
      : Top(std::move(top)),
        MayKeepVendored(Top && Top->MaySayFalse(VendoredAttribute)),
        MayNameLanguage(Top && Top->MayGiveValue(LanguageAttribute)) {}

  void Add(std::shared_ptr<const TGitAttributesList> list) {
    if (!list) return;
    MayKeepVendored = MayKeepVendored || list->MaySayFalse(VendoredAttribute);
    MayNameLanguage = MayNameLanguage || list->MayGiveValue(LanguageAttribute);
    Chain = std::make_shared<const TGitAttributesChain>(std::move(Chain), std::move(list));
  }
};

// Where a directory lies for the ignore rules.
enum class TIgnoreState {
  isOpen,     // the rules decide, and what they leave out is kept when tracked
  isIgnored,  // inside an ignored directory entered for its tracked paths: only those
  isGitDir,   // inside .git: nothing
};

class TSelectionScope final : public TDirScope {
public:
  TSelectionScope(const TFileSelection& owner, bool languages, std::string relStart, std::string relRoot,
                  std::shared_ptr<const TGitIgnoreChain> chain, std::shared_ptr<const TWorkTree> workTree,
                  TIgnoreState state, TAttributeScope attributes)
      : owner_(owner),
        languages_(languages),
        relStart_(std::move(relStart)),
        relRoot_(std::move(relRoot)),
        chain_(std::move(chain)),
        workTree_(std::move(workTree)),
        state_(state),
        attributes_(std::move(attributes)) {}

  // Keeps the language attributes of the directory listed at path, where some file gives one.
  void NoteLanguages(const std::string& path) const {
    if (!languages_ || !attributes_.MayNameLanguage) return;
    owner_.languages_->Note(JoinPath(RemoveLongPathPrefix(path), ""), {attributes_.Top, attributes_.Chain, relRoot_});
  }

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
    if (owner_.rules_.LeavesOutByAttributes() && LeftOutByAttributes(entry.Name, isDir)) return false;
    if (!git || (state_ == TIgnoreState::isOpen && !chain_)) return true;
    const std::string path = JoinRelative(relRoot_, entry.Name);
    if (state_ == TIgnoreState::isOpen && !IsGitIgnored(path, isDir)) return true;
    // git's ignore rules hold for untracked paths only.
    return workTree_ && workTree_->Tracks(path, isDir);
  }

  std::shared_ptr<const TDirScope> Enter(std::string_view name, const std::string& path,
                                         const std::vector<Platform::TDirEntry>& entries) const override {
    std::string relStart = JoinRelative(relStart_, name);
    const bool git = owner_.rules_.GitIgnore;
    const bool attributesRead = owner_.rules_.LeavesOutByAttributes() || languages_;
    if (!git && !attributesRead) {
      return std::make_shared<const TSelectionScope>(owner_, languages_, std::move(relStart), "", nullptr, nullptr,
                                                     state_, TAttributeScope{});
    }
    std::string relRoot = JoinRelative(relRoot_, name);
    std::shared_ptr<const TGitIgnoreChain> chain = chain_;
    std::shared_ptr<const TWorkTree> workTree = workTree_;
    TIgnoreState state = state_;
    TAttributeScope attributes = attributes_;
    if (git && state == TIgnoreState::isOpen && IsGitIgnored(relRoot, true)) state = TIgnoreState::isIgnored;
    // A nested repository is a work tree of its own: its rules, attributes and index from
    // here down, none of the outer ones, and its paths relative to its root. (Whether it
    // is entered at all was the outer rules' say.)
    bool nested = false;
    if (state != TIgnoreState::isGitDir && ListsEntry(entries, GitDirName)) {
      const std::string dir = RemoveLongPathPrefix(path);
      if (IsRepositoryRoot(dir)) {
        nested = true;
        workTree = std::make_shared<const TWorkTree>(RepositoryAt(dir), owner_);
        relRoot.clear();
        if (git) {
          chain = owner_.ExcludeChain(*workTree);
          state = TIgnoreState::isOpen;
        }
        if (attributesRead) attributes = TAttributeScope(owner_.InfoAttributes(*workTree));
      }
    }
    // Inside an ignored directory the rules decide nothing more: no file of them is read.
    if (git && state == TIgnoreState::isOpen && ListsRegularFile(entries, IgnoreFileName)) {
      if (auto list = owner_.LoadIgnoreFile(JoinPath(path, IgnoreFileName), relRoot))
        chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
    }
    if (attributesRead) {
      if (!nested) attributes.InVendoredDir = attributes.InVendoredDir || owner_.IsVendoredDir(relRoot);
      if (ListsRegularFile(entries, AttributesFileName))
        attributes.Add(owner_.LoadAttributesFile(JoinPath(path, AttributesFileName), relRoot));
    }
    auto scope =
        std::make_shared<const TSelectionScope>(owner_, languages_, std::move(relStart), std::move(relRoot),
                                                std::move(chain), std::move(workTree), state, std::move(attributes));
    scope->NoteLanguages(path);
    return scope;
  }

private:
  bool IsGitIgnored(const std::string& path, bool isDir) const { return chain_ && chain_->IsIgnored(path, isDir); }

  // A vendored directory is left out whole unless an attribute may keep a path below it;
  // a file is judged by its attributes first, then by the lists.
  bool LeftOutByAttributes(std::string_view name, bool isDir) const {
    const std::string path = JoinRelative(relRoot_, name);
    if (isDir) {
      return owner_.rules_.NoVendored && !attributes_.MayKeepVendored && owner_.IsVendoredDir(path);
    }
    const auto attribute = [&](std::string_view attributeName) {
      return TGitAttributesChain::Lookup(attributes_.Top.get(), attributes_.Chain.get(), path, attributeName);
    };
    if (owner_.rules_.NoGenerated) {
      if (const std::optional<TAttrValue> generated = attribute(GeneratedAttribute); generated && generated->IsTrue())
        return true;
    }
    if (!owner_.rules_.NoVendored) return false;
    if (const std::optional<TAttrValue> vendored = attribute(VendoredAttribute)) {
      if (vendored->IsTrue()) return true;
      if (vendored->IsFalse()) return false;
    }
    return attributes_.InVendoredDir || owner_.IsVendoredFile(path);
  }

  const TFileSelection& owner_;
  const bool languages_;        // the language attributes are kept
  const std::string relStart_;  // below the start directory, "/"-separated; "" for it
  const std::string relRoot_;   // below the work tree's root
  const std::shared_ptr<const TGitIgnoreChain> chain_;
  const std::shared_ptr<const TWorkTree> workTree_;  // nullptr outside every work tree
  const TIgnoreState state_;
  const TAttributeScope attributes_;
};

// ---- TFileSelection -------------------------------------------------------------

TFileSelection::TFileSelection(TFileSelectionRules rules) : rules_(std::move(rules)) {
  for (const std::string& mask : rules_.ExcludeMasks) exclude_.emplace_back(mask);
  for (const std::string& mask : rules_.ExcludeDirMasks) excludeDir_.emplace_back(mask);
  if (rules_.NoVendored) vendored_ = std::make_unique<TVendoredPaths>();
  if (rules_.LanguageAttributes) languages_ = std::make_shared<TLanguageAttributes>();
}

TFileSelection::~TFileSelection() = default;

bool TFileSelection::IsHidden(const Platform::TDirEntry& entry) const {
  return entry.Name.starts_with('.') || entry.Hidden;
}

bool TFileSelection::IsVendoredDir(std::string_view path) const { return vendored_ && vendored_->IsVendoredDir(path); }

bool TFileSelection::IsVendoredFile(std::string_view path) const {
  return vendored_ && vendored_->IsVendoredFile(path);
}

void TFileSelection::Warn(const std::string& path, std::string text) const {
  const std::lock_guard<std::mutex> guard(lock_);
  warnings_.emplace(path, std::move(text));
}

template <class TList>
std::shared_ptr<const TList> TFileSelection::LoadRuleFile(const std::string& path, std::string baseDir) const {
  // Not cached: a walk reads each rule file once, and its patterns go when the last
  // directory below it is listed.
  std::string text;
  std::string reason;
  if (!ReadSmallFile(path, text, reason)) {
    // Shown as the user would write it: no long-path marker.
    Warn(path, "cannot read \"" + RemoveLongPathPrefix(path) + "\": " + reason);
    return nullptr;
  }
  return std::make_shared<const TList>(text, std::move(baseDir));
}

std::shared_ptr<const TGitIgnoreList> TFileSelection::LoadIgnoreFile(const std::string& path,
                                                                     std::string baseDir) const {
  return LoadRuleFile<TGitIgnoreList>(path, std::move(baseDir));
}

std::shared_ptr<const TGitAttributesList> TFileSelection::LoadAttributesFile(const std::string& path,
                                                                             std::string baseDir) const {
  return LoadRuleFile<TGitAttributesList>(path, std::move(baseDir));
}

std::shared_ptr<const TGitIgnoreChain> TFileSelection::ExcludeChain(const TWorkTree& workTree) const {
  if (!workTree.Repository()) return nullptr;
  const std::string excludeFile = workTree.Repository()->InfoExcludePath();
  if (Platform::FileSystem().GetStatus(excludeFile, true).Type != Platform::TFileType::ftRegular) return nullptr;
  return std::make_shared<const TGitIgnoreChain>(nullptr, LoadIgnoreFile(excludeFile, ""));
}

std::shared_ptr<const TGitAttributesList> TFileSelection::InfoAttributes(const TWorkTree& workTree) const {
  if (!workTree.Repository()) return nullptr;
  const std::string file = workTree.Repository()->InfoAttributesPath();
  if (Platform::FileSystem().GetStatus(file, true).Type != Platform::TFileType::ftRegular) return nullptr;
  return LoadAttributesFile(file, "");
}

std::shared_ptr<const TDirScope> TFileSelection::Start(const std::string& path,
                                                       const std::vector<Platform::TDirEntry>& entries) const {
  return StartScope(path, entries, rules_.LanguageAttributes);
}

std::shared_ptr<const TDirScope> TFileSelection::StartScope(const std::string& path,
                                                            const std::vector<Platform::TDirEntry>& entries,
                                                            bool languages) const {
  const bool attributesRead = rules_.LeavesOutByAttributes() || languages;
  if (!rules_.GitIgnore && !attributesRead) {
    return std::make_shared<const TSelectionScope>(*this, languages, "", "", nullptr, nullptr, TIgnoreState::isOpen,
                                                   TAttributeScope{});
  }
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
  TAttributeScope attributes;
  if (found) {
    workTree = std::make_shared<const TWorkTree>(RepositoryAt(RemoveLongPathPrefix(root)), *this);
    if (rules_.GitIgnore) chain = ExcludeChain(*workTree);
    if (attributesRead) attributes = TAttributeScope(InfoAttributes(*workTree));
  }
  const auto addAttributes = [&](const std::string& directory, const std::string& base) {
    const std::string file = JoinPath(directory, AttributesFileName, pathRules);
    if (Platform::FileSystem().GetStatus(file, false).Type != Platform::TFileType::ftRegular) return;
    attributes.Add(LoadAttributesFile(file, base));
  };
  // The directories between the root and the start: their rule files hold here, and one
  // of them being ignored leaves everything below it ignored but what is tracked, as it
  // is for git.
  TIgnoreState state = TIgnoreState::isOpen;
  std::string relRoot;
  std::string dir = found ? root : path;
  for (const std::string& name : below) {
    const std::string ignoreFile = JoinPath(dir, IgnoreFileName, pathRules);
    if (rules_.GitIgnore && state == TIgnoreState::isOpen &&
        Platform::FileSystem().GetStatus(ignoreFile, false).Type == Platform::TFileType::ftRegular) {
      if (auto list = LoadIgnoreFile(ignoreFile, relRoot))
        chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
    }
    if (attributesRead) addAttributes(dir, relRoot);
    const std::string child = JoinRelative(relRoot, name);
    if (name == GitDirName) {
      state = TIgnoreState::isGitDir;
    } else if (state == TIgnoreState::isOpen && chain && chain->IsIgnored(child, true)) {
      state = TIgnoreState::isIgnored;
    }
    attributes.InVendoredDir = attributes.InVendoredDir || IsVendoredDir(child);
    relRoot = child;
    dir = JoinPath(dir, name, pathRules);
  }
  if (rules_.GitIgnore && state == TIgnoreState::isOpen && ListsRegularFile(entries, IgnoreFileName)) {
    if (auto list = LoadIgnoreFile(JoinPath(path, IgnoreFileName, pathRules), relRoot))
      chain = std::make_shared<const TGitIgnoreChain>(std::move(chain), std::move(list));
  }
  if (attributesRead && ListsRegularFile(entries, AttributesFileName)) addAttributes(path, relRoot);
  auto scope = std::make_shared<const TSelectionScope>(*this, languages, "", std::move(relRoot), std::move(chain),
                                                       std::move(workTree), state, std::move(attributes));
  scope->NoteLanguages(path);
  return scope;
}

// ---- TLanguageAttributes --------------------------------------------------------

void TLanguageAttributes::Note(std::string prefix, TDirAttributes attributes) {
  TShard& shard = ShardOf(prefix);
  {
    const std::lock_guard<std::mutex> guard(shard.Lock);
    shard.Dirs.emplace(std::move(prefix), std::move(attributes));
  }
  empty_.store(false);
}

std::optional<std::string> TLanguageAttributes::Lookup(std::string_view fullName) const {
  if (Empty()) return std::nullopt;
  const std::size_t nameStart = fullName.find_last_of(NativePathRules().Delimiters) + 1;  // npos + 1: 0
  const std::string_view prefix = fullName.substr(0, nameStart);
  const auto& dirs = ShardOf(prefix).Dirs;
  const auto dir = dirs.find(prefix);
  if (dir == dirs.end()) return std::nullopt;
  const TDirAttributes& attributes = dir->second;
  const std::optional<TAttrValue> value =
      TGitAttributesChain::Lookup(attributes.Top.get(), attributes.Chain.get(),
                                  JoinRelative(attributes.RelDir, fullName.substr(nameStart)), LanguageAttribute);
  if (!value || value->State != TAttrState::asValue) return std::nullopt;
  return value->Value;
}

TStringArray TFileSelection::Warnings() const {
  // Another thread may be adding a warning through LoadIgnoreFile, so the texts are copied under
  // the same lock.
  const std::lock_guard<std::mutex> guard(lock_);
  TStringArray list;
  for (const auto& [path, text] : warnings_) list.push_back(text);
  return list;
}

}  // namespace Brix
