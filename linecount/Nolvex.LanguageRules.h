// linecount/Nolvex.LanguageRules.h: what the classifier (Nolvex.LanguageClassifier.h) needs
// of one language, derived from its table entry (Nolvex.Languages.h) once: the stop sets
// of the skip scan in each mode, and which marker starts at a byte. The marker lookups are
// pure: they read the text and the rules, and the classifier decides what entering the
// marker does to its state.
//   C, "/* a */" at 0        a block comment, pair 0, 2 bytes
//   C++, R"x(a)x" at 0       the raw string, 4 bytes ("R\"x("; the longest match wins)
//   Rust, r"a" at 1          the raw form, 1 byte: it wins the tie with the plain '"' string
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "linecount/Nolvex.LanguageScan.h"
#include "linecount/Nolvex.Languages.h"

namespace Nolvex {

// Bytes the classifier looks ahead at a marker: the longest marker the table allows (32)
// and a raw string's opening (R" + 16 + "(", or up to 32 '#' and '"') fit.
constexpr std::size_t MarkerLookahead = 40;

// What the classifier is inside of at a byte.
enum class TClassifierMode : std::uint8_t { cmCode, cmLineComment, cmBlock, cmColumn1Block, cmString };

// A marker found at a byte: the mode it enters (cmCode when there is none), the block
// comment pair or string form it belongs to, and the bytes it takes.
struct TMarker {
  TClassifierMode Mode = TClassifierMode::cmCode;
  std::uint8_t Index = 0;
  std::size_t Length = 0;

  bool Found() const { return Mode != TClassifierMode::cmCode; }
};

class TLanguageRules {
public:
  explicit TLanguageRules(const TLanguageDef& def);

  const TLanguageDef& Def;
  TStopSet Code;
  TStopSet LineComment;
  TStopSet LineEnds;               // column-1 block comments: only the next line's start matters
  std::vector<TStopSet> Blocks;    // per block comment pair
  std::vector<TStopSet> Strings;   // per string form
  bool Docstrings = false;         // some form is a docstring: brackets are tracked
  bool BracketOnly[256] = {};      // stops in code only to be counted: they start no marker
  bool LineStartChecks = false;    // column-1 or line-start markers exist
};

// The rules of a language, made on first use (safe from any thread); those of Other for
// an id past the table.
const TLanguageRules& RulesOf(TLanguageId id);

// True when marker stands at data[p, end).
bool MarkerAt(const unsigned char* data, std::size_t p, std::size_t end, std::string_view marker,
              bool caseInsensitive = false);

// The marker that starts at data[p] in code (before: the byte before it): the longest of
// the line comments, block comment openings and string openings; a raw string's opening
// wins a tie. None when data[p] is only code.
TMarker FindCodeMarker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end,
                       unsigned char before);
// At a line's first byte: a column-1 block comment's opening, else a column-1 comment.
TMarker FindColumn1Marker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end);
// At a line's first text: a line-start comment; one that ends in a letter or digit is a
// word ("rem" does not start "remove").
TMarker FindLineStartMarker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end);

// A raw string's closing delimiter, made from its opening at open (Length bytes, as
// FindCodeMarker found it): ")delim\"" or "\"##"; returns its size.
std::size_t RawClose(TRawKind raw, const unsigned char* open, std::size_t length, unsigned char* close);

}  // namespace Nolvex
