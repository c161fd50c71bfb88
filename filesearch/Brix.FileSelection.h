// filesearch/Brix.FileSelection.h: which found entries a walk keeps, as a walk filter.
// Rules, all optional, every one applied below the walk's start directory:
//   exclude masks      a file whose name matches is not listed
//   exclude-dir masks  a subdirectory whose name matches is not entered
//   no-hidden          names starting with "." (Windows: also the hidden attribute)
//   git ignore rules   git's .gitignore files from the work tree's root (the nearest
//                      directory up holding a repository; else the start directory) down,
//                      and the repository's info/exclude; .git itself is never entered.
//                      As for git they leave out untracked paths only: in a work tree a
//                      tracked file is kept, and an ignored directory holding tracked
//                      paths is entered for those alone. A nested repository is a work
//                      tree of its own (the outer rules decide whether it is entered;
//                      below it only its own rules and index hold); a .git that is no
//                      repository (gitrepo/Brix.GitRepository.h) ends no work tree.
//   no-vendored        paths of the vendored lists (Brix.VendoredPaths) below the work
//                      tree's root, and paths the .gitattributes files (and the
//                      repository's info/attributes) mark linguist-vendored; one they mark
//                      -linguist-vendored or linguist-vendored=false is kept. Below a
//                      nested repository its own attributes hold, relative to its root.
//   no-generated       paths the attributes mark linguist-generated (the content's own
//                      word is the counter's to read)
//   language attributes  nothing left out: the attributes of each directory listed are
//                      kept where some attributes file of it gives linguist-language a
//                      value, so that the counter can ask for a file's (LanguageAttributes)
//   no VCS dirs        .git, .hg, .svn, .bzr, _darcs and CVS directories are not entered
// A mask holding "/" is matched against the path below the start directory, component by
// component ("*" stays within one, "**" stands for any number of directories):
//   "build/*.o" ~ "build/a.o", not "x/build/a.o"    "**/gen/*" ~ "gen/a", "x/y/gen/a"
//   "a/**" ~ "a/b", "a/b/c", not "a" (a last "**" is what is inside, as in git's rules: as
//   an exclude-dir mask it keeps a's own files and leaves out every directory below a)
// Masks use the search's matcher, case-insensitively; ignore rules compare bytes.
// Each ignore or attributes file is read and compiled once per walk, and held only while
// directories below it are still to be listed; one that cannot be read is skipped and noted
// in Warnings,
// as is an index that cannot be read (the rules alone then decide in that work tree).
#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filesearch/Brix.GitAttributes.h"
#include "filesearch/Brix.GitIgnore.h"
#include "filesearch/Brix.VendoredPaths.h"
#include "filesearch/Brix.WalkFilter.h"
#include "filesearch/Brix.WildcardMask.h"
#include "util/Brix.Strings.h"

namespace Brix {

class TWorkTree;

struct TFileSelectionRules {
  TStringArray ExcludeMasks;
  TStringArray ExcludeDirMasks;
  bool NoHidden = false;
  bool GitIgnore = false;
  bool NoVendored = false;
  bool NoGenerated = false;
  bool NoVcsDirs = false;
  bool LanguageAttributes = false;  // keep the directories' linguist-language attributes

  // True when no rule is set: a walk needs no filter then.
  bool Empty() const {
    return ExcludeMasks.empty() && ExcludeDirMasks.empty() && !NoHidden && !GitIgnore && !NoVendored && !NoGenerated &&
           !NoVcsDirs && !LanguageAttributes;
  }
  // The rules that leave paths out by the work tree's attributes.
  bool LeavesOutByAttributes() const { return NoVendored || NoGenerated; }
};

// The linguist-language attributes of the files walks listed: each directory whose
// attributes files give that attribute a value somewhere keeps its lists, so a file's
// value is looked up by its full name (the walk's directory, the separator, its name).
//   "/w/.gitattributes": "*.inc linguist-language=C++"   "/w/x/a.inc" -> "C++"
class TLanguageAttributes {
public:
  // The value the attributes give fullName; nullopt when no listed directory holds it, or
  // no line gives it a value (unset, "!" or a bare name: none). Asked once the walks are
  // done, from any thread.
  std::optional<std::string> Lookup(std::string_view fullName) const;
  bool Empty() const { return empty_.load(); }

private:
  friend class TSelectionScope;
  struct TDirAttributes {
    std::shared_ptr<const TGitAttributesList> Top;     // the repository's info/attributes
    std::shared_ptr<const TGitAttributesChain> Chain;  // the directory's files, nearest first
    std::string RelDir;                                // below the work tree's root
  };
  // From the walk's listing threads; a directory listed again keeps what it first had.
  void Note(std::string prefix, TDirAttributes attributes);

  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // The directories of one hash range, by their prefix in full names.
  struct TShard {
    std::mutex Lock;
    std::unordered_map<std::string, TDirAttributes, THash, std::equal_to<>> Dirs;
  };
  // One lock for all had the listing threads queue on it: on 9 500 directories that all
  // name a language the walk took 33 ms against 23 without attributes (2 700 context
  // switches against 85); with 64 locks 24.5 ms against 21 (170 switches against 115).
  static constexpr std::size_t ShardCount = 64;

  TShard& ShardOf(std::string_view prefix) const { return shards_[THash{}(prefix) % ShardCount]; }

  mutable std::array<TShard, ShardCount> shards_;
  std::atomic<bool> empty_{true};
};

// A mask matched against a name, or with "/" against a path, component by component.
class TPathMask {
public:
  // Throws TMaskSetError for a malformed set in any component.
  explicit TPathMask(std::string_view maskText);
  // name: the entry's name; path: its path below the start directory ("/"-separated).
  bool Matches(std::string_view name, std::string_view path) const;

private:
  std::vector<TWildcardMask> parts_;  // one per component; for a name mask exactly one
  std::vector<bool> anyDepth_;        // the component is "**"
  bool isPath_ = false;
};

class TFileSelection final : public TWalkFilter {
public:
  // Compiles the masks; throws TMaskSetError for a malformed one.
  explicit TFileSelection(TFileSelectionRules rules);
  ~TFileSelection() override;

  std::shared_ptr<const TDirScope> Start(const std::string& path,
                                         const std::vector<Platform::TDirEntry>& entries) const override;

  // The warnings so far (an ignore file that could not be read), in path order, each once.
  TStringArray Warnings() const;
  // What the walks so far found of the language attributes (with LanguageAttributes).
  std::shared_ptr<const TLanguageAttributes> LanguageAttributes() const { return languages_; }
  // The same rules for listings that are no directory on disk (a revision's files): they
  // keep no language attributes, which would be the disk's, not the listing's.
  const TWalkFilter& ForListings() const { return listings_; }

private:
  friend class TSelectionScope;
  friend class TWorkTree;

  class TListingFilter final : public TWalkFilter {
  public:
    explicit TListingFilter(const TFileSelection& owner) : owner_(owner) {}
    std::shared_ptr<const TDirScope> Start(const std::string& path,
                                           const std::vector<Platform::TDirEntry>& entries) const override {
      return owner_.StartScope(path, entries, false);
    }

  private:
    const TFileSelection& owner_;
  };

  // The start directory's scope; languages: it keeps the language attributes.
  std::shared_ptr<const TDirScope> StartScope(const std::string& path, const std::vector<Platform::TDirEntry>& entries,
                                              bool languages) const;

  bool IsHidden(const Platform::TDirEntry& entry) const;
  // On the vendored lists (path below the work tree's root).
  bool IsVendoredDir(std::string_view path) const;
  bool IsVendoredFile(std::string_view path) const;
  // The compiled ignore file at path; nullptr when it cannot be read (with a warning).
  std::shared_ptr<const TGitIgnoreList> LoadIgnoreFile(const std::string& path, std::string baseDir) const;
  // The same for an attributes file.
  std::shared_ptr<const TGitAttributesList> LoadAttributesFile(const std::string& path, std::string baseDir) const;
  // The compiled rule file at path, read anew: a walk reads each once, and a scope holds it
  // only while directories below it are still to be listed.
  template <class TList>
  std::shared_ptr<const TList> LoadRuleFile(const std::string& path, std::string baseDir) const;
  // The chain of a work tree's repository exclude file alone; nullptr when it has none.
  std::shared_ptr<const TGitIgnoreChain> ExcludeChain(const TWorkTree& workTree) const;
  // The work tree's repository attributes file; nullptr when it has none.
  std::shared_ptr<const TGitAttributesList> InfoAttributes(const TWorkTree& workTree) const;
  // Notes a warning about path (the first one for a path stays).
  void Warn(const std::string& path, std::string text) const;

  TFileSelectionRules rules_;
  std::vector<TPathMask> exclude_;
  std::vector<TPathMask> excludeDir_;
  mutable std::mutex lock_;
  std::unique_ptr<TVendoredPaths> vendored_;             // with no-vendored
  mutable std::map<std::string, std::string> warnings_;  // by path
  std::shared_ptr<TLanguageAttributes> languages_;       // with LanguageAttributes
  TListingFilter listings_{*this};
};

}  // namespace Brix
