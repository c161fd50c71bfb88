// app/Nolvex.LanguageMap.h: the languages named before any detection rule. First the
// --lang-map rules, MASK=NAME: a file whose name (or, for a mask holding "/", whose path
// below its mask's directory, as --exclude matches) matches MASK is of language NAME; the
// first matching rule wins.
//   "*.h=C++"  a/b/x.H -> C++        "gen/*.inc=pascal"  gen/x.inc -> Pascal, x.inc -> none
// NAME is a language's name or alias, ignoring case. Files given by a list have no mask
// directory: their path is the name as listed.
// Then the repository's own word: the linguist-language value the walk's attributes give
// the file (Brix::TLanguageAttributes), read by LanguageByAttribute; a value that names no
// language gives none, and the rules after this decide.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filesearch/Brix.FileSelection.h"
#include "linecount/Nolvex.Languages.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

struct TLanguageMapping {
  std::string Mask;
  TLanguageId Language = OtherLanguage;
};

// "MASK=NAME" split at its last "="; empty when there is none, MASK is empty or NAME names
// no language of the table.
std::optional<TLanguageMapping> ParseLanguageMapping(std::string_view value);

// The language a linguist-language value names: a name or alias, ASCII case ignored, where
// "-" and "_" also stand for a space, since an attribute value holds none ("Vim-Script",
// "vim_script" and "Vim Script" alike; "Tree-sitter-Query"). An exact name or alias wins
// over one read so. Empty for an unknown name and for "Other".
std::optional<TLanguageId> LanguageByAttribute(std::string_view value);

class TLanguageMap {
public:
  // mappings: the option's values (each one valid); fileMasks: the run's masks, whose
  // directories the paths are taken below. Throws TMaskSetError for a malformed mask.
  TLanguageMap(const Brix::TStringArray& mappings, const Brix::TStringArray& fileMasks);
  // The rules for the files of a revision, named namePrefix + path below the work tree:
  // places are the masks' directories there ("" for the root, "a/b" below it).
  TLanguageMap(const Brix::TStringArray& mappings, std::string namePrefix, const std::vector<std::string>& places);

  // The language attributes of the walked files (null: none), asked after the rules.
  void SetAttributes(std::shared_ptr<const Brix::TLanguageAttributes> attributes);

  bool Empty() const { return rules_.empty() && !attributes_; }
  // The language the first matching rule gives the file fullName, else its attributes.
  std::optional<TLanguageId> Find(std::string_view fullName) const;

private:
  struct TRule {
    Brix::TPathMask Mask;
    TLanguageId Language;
  };
  void AddRules(const Brix::TStringArray& mappings);
  void SortMaskDirs();

  std::optional<TLanguageId> FindByRule(std::string_view fullName) const;

  std::vector<TRule> rules_;
  std::vector<std::string> maskDirs_;  // longest first
  std::string namePrefix_;             // what every name starts with before its path
  // The walk's language attributes; null when they name no language.
  std::shared_ptr<const Brix::TLanguageAttributes> attributes_;
};

}  // namespace Nolvex
