// filesearch/Brix.GitAttributes.h: git's attributes of a path, as gitattributes(5) gives them.
// A line is a pattern and the attributes it assigns, separated by white space:
//   "*.min.js linguist-vendored"      set          "docs/** -linguist-vendored"  unset
//   "gen/** linguist-generated=true"  a value      "x.c !linguist-generated"     unspecified again
//   "\"a b.c\" attr"                  a quoted pattern (\" \\ \t \n escapes)
// Patterns follow the gitignore rules of Brix.GitIgnore (its matcher is the one used), with
// git's exceptions for attributes: "!pattern" is not allowed (the line is skipped), a pattern
// matching a directory gives nothing to the paths inside it ("dir/**" does), and lines
// "[attr]..." define macros, which are not read. For one attribute, the last line of a file
// that names it decides; a deeper directory's file decides before its parents', and the
// repository's info/attributes before all of them (TGitAttributesChain).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filesearch/Brix.GitIgnore.h"

namespace Brix {

enum class TAttrState { asUnspecified, asSet, asUnset, asValue };

struct TAttrValue {
  TAttrState State = TAttrState::asUnspecified;
  std::string Value;  // asValue only

  // Set, or a value other than "false" (as the linguist-* attributes read it).
  bool IsTrue() const { return State == TAttrState::asSet || (State == TAttrState::asValue && Value != "false"); }
  // Unset, or the value "false".
  bool IsFalse() const { return State == TAttrState::asUnset || (State == TAttrState::asValue && Value == "false"); }
};

// The lines of one attributes file.
class TGitAttributesList {
public:
  // Compiles text (the whole file, LF or CR LF lines). baseDir is the file's directory
  // relative to the work tree's root, "" for the root, no trailing "/".
  TGitAttributesList(std::string_view text, std::string baseDir);
  ~TGitAttributesList();
  TGitAttributesList(TGitAttributesList&&) noexcept;
  TGitAttributesList& operator=(TGitAttributesList&&) noexcept;

  // What the last line matching the file at path (relative to the root) says of the
  // attribute name; nullopt when no matching line names it. Thread-safe.
  std::optional<TAttrValue> Lookup(std::string_view path, std::string_view name) const;
  // True when some line gives the attribute name a false state (unset or "false").
  bool MaySayFalse(std::string_view name) const;
  // True when some line gives the attribute name a value ("name=VALUE").
  bool MayGiveValue(std::string_view name) const;

private:
  struct TLine;
  template <class TTest>
  bool AnyAssignment(std::string_view name, TTest test) const;
  std::vector<TLine> lines_;
};

// The lists that hold in one directory: its own, then its parents' up to the root. Nodes
// are shared by every directory below.
class TGitAttributesChain {
public:
  TGitAttributesChain(std::shared_ptr<const TGitAttributesChain> parent,
                      std::shared_ptr<const TGitAttributesList> list);

  // The attribute of path from the nearest list that names it, after top (info/attributes,
  // may be nullptr) has had its say.
  static std::optional<TAttrValue> Lookup(const TGitAttributesList* top, const TGitAttributesChain* chain,
                                          std::string_view path, std::string_view name);
  // True when a list of the chain may give the attribute a false state.
  bool MaySayFalse(std::string_view name) const;

private:
  std::shared_ptr<const TGitAttributesChain> parent_;
  std::shared_ptr<const TGitAttributesList> list_;
};

}  // namespace Brix
