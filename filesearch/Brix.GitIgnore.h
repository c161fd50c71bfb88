// filesearch/Brix.GitIgnore.h: git's ignore rules, compiled once per ignore file.
// The pattern language of gitignore(5), and where the page is silent git's own behaviour:
//   "#x" comment, "\#x" the name "#x"      "!x" re-includes, "\!x" the name "!x"
//   "x/" directories only                  trailing spaces dropped unless written "\ "
//   "x" (no "/" but a trailing one): the name at any depth below the file's directory
//   "/x", "a/x": the path relative to the file's directory ("*" never crosses "/")
//   "**/x" any depth, "a/**" all inside a, "a/**/b" zero or more directories between
//   "a**b" is "a*b"; "[a-c]", "[!a]", "[^a]", "[[:digit:]]" as git's wildmatch (bytes)
//   a malformed set ("[a", "[[:nope:]]") or a trailing "\" never matches anything
// A NUL byte ends its line's pattern, as git keeps a line as a C string.
// Within one file the last matching pattern decides; a file nearer the path overrides
// the files above it (TGitIgnoreChain). Names compare byte for byte, as git does with
// core.ignoreCase off. Matching is linear in the path: a pattern is a small automaton
// run over the bytes once, never a backtracking search.
#pragma once
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brix {

// The patterns of one ignore file.
class TGitIgnoreList {
public:
  // Compiles text (the whole file: LF or CR LF lines, a UTF-8 BOM skipped). baseDir is the
  // file's directory relative to the work tree's root, "" for the root, no trailing "/".
  TGitIgnoreList(std::string_view text, std::string baseDir);
  ~TGitIgnoreList();
  TGitIgnoreList(TGitIgnoreList&&) noexcept;
  TGitIgnoreList& operator=(TGitIgnoreList&&) noexcept;

  // The verdict of the last pattern matching path (relative to the root, "/"-separated):
  // true ignored, false re-included ("!"), nullopt when none matches. Thread-safe.
  std::optional<bool> Verdict(std::string_view path, bool isDir) const;
  bool Empty() const;

private:
  struct TPattern;
  // name: the last component of path.
  bool Matches(const TPattern& pattern, std::string_view path, std::string_view name) const;

  std::vector<TPattern> patterns_;
  std::string program_;                 // every pattern's compiled glob, one after the other
  std::vector<std::bitset<256>> sets_;  // the character sets the globs refer to
  std::string baseDir_;
};

// The lists that hold in one directory: its own, then its parents' up to the root, then
// the repository's exclude file. Nodes are shared by every directory below.
class TGitIgnoreChain {
public:
  // A chain of parent plus list (nullptr parent: the bottom; list may be empty).
  TGitIgnoreChain(std::shared_ptr<const TGitIgnoreChain> parent, std::shared_ptr<const TGitIgnoreList> list);

  // True when git ignores path (relative to the root): the nearest list with a verdict decides.
  bool IsIgnored(std::string_view path, bool isDir) const;

private:
  std::shared_ptr<const TGitIgnoreChain> parent_;
  std::shared_ptr<const TGitIgnoreList> list_;
};

}  // namespace Brix
