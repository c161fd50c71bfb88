// filesearch/Brix.VendoredPaths.h: the paths that hold code a repository carries but does
// not write: package managers' trees, copied libraries, build-tool scripts, minified
// bundles. The lists are data, in the gitignore pattern language (Brix.GitIgnore), matched
// against the path below the work tree's root: a directory list (a match leaves out all
// below it) and a file list. They follow the vendor rules the code-hosting world uses for
// its language statistics, written out as globs.
#pragma once
#include <string_view>

namespace Brix {

// Directories, one pattern a line ("#" comments): "node_modules/" at any depth, "/deps/"
// at the root only.
std::string_view VendoredDirPatterns();
// Files, one pattern a line: "*.min.js", "jquery*.js", "gradlew".
std::string_view VendoredFilePatterns();

}  // namespace Brix
