// filesearch/Brix.FileSelection.h: which found entries a walk keeps, as a walk filter.
// Rules, all optional, every one applied below the walk's start directory:
//   exclude masks      a file whose name matches is not listed
//   exclude-dir masks  a subdirectory whose name matches is not entered
//   no-hidden          names starting with "." (Windows: also the hidden attribute)
//   git ignore rules   git's .gitignore files from the work tree's root (the nearest
//                      directory up holding .git; else the start directory) down, and
//                      .git/info/exclude; .git itself is never entered
//   no-vendored        paths of the vendored lists (Brix.VendoredPaths) below the work
//                      tree's root, and paths the .gitattributes files (and
//                      .git/info/attributes) mark linguist-vendored; one they mark
//                      -linguist-vendored or linguist-vendored=false is kept
//   no-generated       paths the attributes mark linguist-generated (the content's own
//                      word is the counter's to read)
//   no VCS dirs        .git, .hg, .svn, .bzr, _darcs and CVS directories are not entered
// A mask holding "/" is matched against the path below the start directory, component by
// component ("*" stays within one, "**" stands for any number of directories):
//   "build/*.o" ~ "build/a.o", not "x/build/a.o"    "**/gen/*" ~ "gen/a", "x/y/gen/a"
//   "a/**" ~ "a/b", "a/b/c", not "a" (a last "**" is what is inside, as in git's rules: as
//   an exclude-dir mask it keeps a's own files and leaves out every directory below a)
// Masks use the search's matcher, case-insensitively; ignore rules compare bytes.
// Each ignore file is read and compiled once per run (cached by path); one that cannot be
// read is skipped and noted in Warnings.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "filesearch/Brix.GitAttributes.h"
#include "filesearch/Brix.GitIgnore.h"
#include "filesearch/Brix.VendoredPaths.h"
#include "filesearch/Brix.WalkFilter.h"
#include "filesearch/Brix.WildcardMask.h"
#include "util/Brix.Strings.h"

namespace Brix {

struct TFileSelectionRules {
  TStringArray ExcludeMasks;
  TStringArray ExcludeDirMasks;
  bool NoHidden = false;
  bool GitIgnore = false;
  bool NoVendored = false;
  bool NoGenerated = false;
  bool NoVcsDirs = false;

  // True when no rule is set: a walk needs no filter then.
  bool Empty() const {
    return ExcludeMasks.empty() && ExcludeDirMasks.empty() && !NoHidden && !GitIgnore && !NoVendored && !NoGenerated &&
           !NoVcsDirs;
  }
  // The rules that read the work tree's attributes.
  bool ReadsAttributes() const { return NoVendored || NoGenerated; }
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

private:
  friend class TSelectionScope;

  bool IsHidden(const Platform::TDirEntry& entry) const;
  // On the vendored lists (path below the work tree's root).
  bool IsVendoredDir(std::string_view path) const;
  bool IsVendoredFile(std::string_view path) const;
  // The compiled ignore file at path (cached); nullptr when there is none or it is unreadable.
  std::shared_ptr<const TGitIgnoreList> LoadIgnoreFile(const std::string& path, std::string baseDir) const;
  // The same for an attributes file.
  std::shared_ptr<const TGitAttributesList> LoadAttributesFile(const std::string& path, std::string baseDir) const;
  // The text of a small file the rules read; false (and a warning) when it cannot be read.
  bool ReadRuleFile(const std::string& path, std::string& text) const;
  // The compiled rule file at path from cache, read and compiled on first use.
  template <class TList>
  std::shared_ptr<const TList> LoadRuleFile(std::map<std::string, std::shared_ptr<const TList>>& cache,
                                            const std::string& path, std::string baseDir) const;

  TFileSelectionRules rules_;
  std::vector<TPathMask> exclude_;
  std::vector<TPathMask> excludeDir_;
  mutable std::mutex lock_;
  mutable std::map<std::string, std::shared_ptr<const TGitIgnoreList>> ignoreFiles_;         // by base and path
  mutable std::map<std::string, std::shared_ptr<const TGitAttributesList>> attributeFiles_;  // by base and path
  std::unique_ptr<TVendoredPaths> vendored_;                                                 // with no-vendored
  mutable std::map<std::string, std::string> warnings_;                                      // by path
};

}  // namespace Brix
