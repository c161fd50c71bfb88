// filesearch/Brix.VendoredPaths.h: the paths that hold code a repository carries but does
// not write: package managers' trees, copied libraries, build-tool scripts, minified
// bundles. The lists are data, in the gitignore pattern language (Brix.GitIgnore), matched
// against the path below the work tree's root: a directory list (a match leaves out all
// below it) and a file list. They follow the vendor rules the code-hosting world uses for
// its language statistics, written out as globs.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "filesearch/Brix.GitIgnore.h"

namespace Brix {

// The two lists compiled. A pattern that is a plain name ("node_modules/", "gradlew") is
// found in a set: most of the lists are, and a walk asks for every entry.
class TVendoredPaths {
public:
  TVendoredPaths();
  // path: below the work tree's root, "/"-separated.
  bool IsVendoredDir(std::string_view path) const;
  bool IsVendoredFile(std::string_view path) const;

private:
  std::unordered_set<std::string> dirNames_;
  std::unordered_set<std::string> fileNames_;
  std::unique_ptr<TGitIgnoreList> dirPatterns_;  // the rest of each list
  std::unique_ptr<TGitIgnoreList> filePatterns_;
};

// Directories, one pattern a line ("#" comments): "node_modules/" at any depth, "/deps/"
// at the root only.
std::string_view VendoredDirPatterns();
// Files, one pattern a line: "*.min.js", "jquery*.js", "gradlew".
std::string_view VendoredFilePatterns();

}  // namespace Brix
