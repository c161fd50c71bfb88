// app/Nolvex.LanguageMap.h: the --lang-map rules, MASK=NAME. A file whose name (or, for a
// mask holding "/", whose path below its mask's directory, as --exclude matches) matches
// MASK is of language NAME, before any other rule; the first matching rule wins.
//   "*.h=C++"  a/b/x.H -> C++        "gen/*.inc=pascal"  gen/x.inc -> Pascal, x.inc -> none
// NAME is a language's name or alias, ignoring case. Files given by a list have no mask
// directory: their path is the name as listed.
#pragma once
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

class TLanguageMap {
public:
  // mappings: the option's values (each one valid); fileMasks: the run's masks, whose
  // directories the paths are taken below. Throws TMaskSetError for a malformed mask.
  TLanguageMap(const Brix::TStringArray& mappings, const Brix::TStringArray& fileMasks);
  // The rules for the files of a revision, named namePrefix + path below the work tree:
  // places are the masks' directories there ("" for the root, "a/b" below it).
  TLanguageMap(const Brix::TStringArray& mappings, std::string namePrefix, const std::vector<std::string>& places);

  bool Empty() const { return rules_.empty(); }
  // The language the first matching rule gives the file fullName.
  std::optional<TLanguageId> Find(std::string_view fullName) const;

private:
  struct TRule {
    Brix::TPathMask Mask;
    TLanguageId Language;
  };
  void AddRules(const Brix::TStringArray& mappings);
  void SortMaskDirs();

  std::vector<TRule> rules_;
  std::vector<std::string> maskDirs_;  // longest first
  std::string namePrefix_;             // what every name starts with before its path
};

}  // namespace Nolvex
