// filesearch/Brix.WildcardMask.h: matches one entry name against a wildcard mask.
// The whole name against the whole mask; a dot is an ordinary character.
//   "*"   any run of characters, none included    "?"  exactly one character
//   "[ab]" "[a-c]"  one single-byte character in the set    "[!ab]"  one not in it
//   anything else, "]" "!" "-" included, is itself; there is no escape character.
// Characters are those of util/Brix.Unicode.h (a multi-byte character counts as one, is
// compared whole and never matches a set). Case-insensitive matching lower-cases the name
// and the literal characters with its simple mapping; inside a set only A-Z is folded.
//   "*.TXT"   ~ "readme.txt"          "data??.csv" ~ "data01.csv", not "data1.csv"
//   "[c-a]x"  ~ "cx" only              "[a-c-e]"   ~ "d" (the range start stays "a")
//   "[[]"     ~ "["                    "report]1"  ~ "report]1"
//   "é?"      ~ "Éa"                   "[é]", "[]", "[!]", "[-a]", "[a-", "[a-]"  throw
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/Brix.Error.h"

namespace Brix {

// A malformed character set in a mask. It stops the run rather than letting the mask
// silently match nothing.
class TMaskSetError : public TError {
public:
  // Message: The char set in mask "MASK" is not valid!
  explicit TMaskSetError(std::string_view maskText);
  std::string_view Kind() const noexcept override { return "TMaskSetError"; }
};

enum class TMaskElementKind : std::int32_t { mekChar = 0, mekCharSet = 1, mekAnyChar = 2, mekAnyText = 3 };

// One element of a parsed mask; each kind but mekAnyText consumes exactly one character.
struct TMaskElement {
  TMaskElementKind Kind = TMaskElementKind::mekChar;
  std::string CharValue;     // mekChar: the character, lower-cased unless case-sensitive
  bool Negated = false;      // mekCharSet: written "[!...]"
  std::bitset<256> CharSet;  // mekCharSet: the member bytes
};

// A mask parsed once and matched against any number of names. The fields are the
// parse result; change none of them after construction.
class TWildcardMask {
public:
  static constexpr std::int32_t Unbounded = 2147483647;

  // Parses maskText; throws TMaskSetError on a malformed set.
  explicit TWildcardMask(std::string_view maskText, bool caseSensitive = false);

  // True when the whole name matches. Const and thread-safe; allocates nothing.
  // Runs in O(characters of the name x elements) at worst, never exponentially.
  bool Matches(std::string_view fileName) const;

  std::int32_t MinLength = 0;  // elements that consume one character
  std::int32_t MaxLength = 0;  // MinLength, or Unbounded once the mask holds a "*"
  std::vector<TMaskElement> Elements;
  bool CaseSensitive = false;
  std::string MaskText;
};

// Parses maskText and matches fileName against it; throws TMaskSetError on a malformed set.
// To test many names against one mask, build a TWildcardMask once instead.
bool MatchesWildcardMask(std::string_view fileName, std::string_view maskText, bool caseSensitive);

}  // namespace Brix
