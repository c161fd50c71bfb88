// linecount/Nolvex.ContentRules.h: detection by content, for an extension or file name that
// several languages use. The rows of linecount/content_rules.toml are compiled at build time
// (tools/content_rules.py): each pattern is a DFA over byte classes, run over one line at a
// time and never backtracking, with the literals one of which every match holds. A scan of
// the head looks for two bytes of those literals in all patterns of a key at once (a few
// vector instructions per 32 bytes) and runs a DFA only on the lines they stand in, so that
// a C header in which nothing matches costs little more than reading it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "linecount/Nolvex.LineKernel.h"

namespace Nolvex {

using TLanguageId = std::uint16_t;

// A literal a pattern's match may hold; PairAt: the offset of the three bytes (two in a
// two-byte literal) the scan looks for, with the literal's byte before them when PairAt > 0;
// AtLineStart: the literal stands first on its line, after white space only (at PairAt 0
// the scan then asks for a line end or white space before it).
struct TContentLiteral {
  std::string_view Text;
  std::uint8_t PairAt = 0;
  bool AtLineStart = false;
};

// One compiled pattern. States 0 (no match possible) and 1 (matched) stay; a line starts in
// state 2. Next[(state - 2) * ClassCount + Classes[byte]] is the state after a byte;
// EolMatch[state - 2]: a match ends at the line's end. Every match holds one of Literals
// (compared ignoring ASCII case when Fold); a pattern without them is Anchored (^).
struct TContentPattern {
  const std::uint8_t* Classes = nullptr;
  const std::uint16_t* Next = nullptr;
  const bool* EolMatch = nullptr;
  std::uint16_t ClassCount = 0;
  bool Anchored = false;
  bool Fold = false;
  std::span<const TContentLiteral> Literals;
};

// A row: the indexes (into its rule set's Patterns) of its any, all and none patterns.
struct TContentRow {
  TLanguageId Language = 0;
  std::span<const std::uint16_t> Any;
  std::span<const std::uint16_t> All;
  std::span<const std::uint16_t> None;
};

// The rows of one extension or file name (lower case), in order.
struct TContentRuleSet {
  std::string_view Key;
  bool FileName = false;
  std::span<const std::uint16_t> Patterns;  // indexes into ContentPatterns()
  std::span<const TContentRow> Rows;
};

// The head the rules read: this many bytes after a byte-order mark (UTF-16: the units of
// them, narrowed), or the whole file when it is shorter.
inline constexpr std::size_t ContentHeadSize = 16384;

std::span<const TContentPattern> ContentPatterns();
std::span<const TContentRuleSet> ContentRuleSets();
// The rules of an extension or of a whole file name, both lower case; null for none.
const TContentRuleSet* ContentRulesOfExtension(std::string_view extension);
const TContentRuleSet* ContentRulesOfFileName(std::string_view name);

// What rows decide once the patterns of matched (by index; nonzero: matched somewhere) have
// matched: the language of the first row that holds, when no earlier row can still hold;
// final: no more patterns will match. vUndecided only when not final.
enum class TContentVerdict { cvUndecided, cvLanguage, cvNoRow };
TContentVerdict DecideContentRows(std::span<const TContentRow> rows, std::span<const std::uint8_t> matched, bool final,
                                  TLanguageId& language);

// Whether pattern matches line (no line end in it).
bool ContentPatternMatches(const TContentPattern& pattern, std::string_view line);

// The language of the first row of rules that holds over head (the decoded text, lines
// ended by CR, LF or both), or nullopt when none holds. kernel: the vector scan to use.
std::optional<TLanguageId> LanguageByContent(const TContentRuleSet& rules, std::string_view head,
                                             TLineKernel kernel = BestLineKernel());

}  // namespace Nolvex
