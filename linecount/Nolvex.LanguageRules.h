// linecount/Nolvex.LanguageRules.h: what the classifier (Nolvex.LanguageClassifier.h) needs
// of one language, derived from its table entry (Nolvex.Languages.h) once: the stop sets
// of the skip scan in each mode and what it tracks; and the marker record with which the
// classifier's lookups (which marker starts at a byte) answer its steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "linecount/Nolvex.LanguageScan.h"
#include "linecount/Nolvex.Languages.h"

namespace Nolvex {

// Bytes the classifier looks ahead at a marker: the longest marker the table allows (32)
// and a raw string's opening (R" + 16 + "(", or up to 32 '#' and '"') fit.
constexpr std::size_t MarkerLookahead = 40;

// What the classifier is inside of at a byte.
// cmHeredoc: a here-document's body, code up to the line that holds its word; cmEnd: after
// an end marker (__END__), comment to the end of the text; cmIndented: an indented comment,
// up to a line indented no deeper than its marker.
enum class TClassifierMode : std::uint8_t {
  cmCode,
  cmLineComment,
  cmBlock,
  cmColumn1Block,
  cmString,
  cmHeredoc,
  cmEnd,
  cmIndented
};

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
  TStopSet LineEnds;                 // column-1 block comments: only the next line's start matters
  std::vector<TStopSet> Blocks;      // per block comment pair, then a long bracket comment's
  std::size_t LongBracketBlock = 0;  // the index in Blocks of a long bracket comment
  std::vector<TStopSet> Strings;     // per string form
  bool Docstrings = false;           // some form is a docstring: brackets are tracked
  bool BracketOnly[256] = {};        // stops in code only to be counted: they start no marker
  bool LineStartChecks = false;      // something is looked at where a line starts (column 1, first text)
  // In code: the table's code_escape, or "\" where a line continuation matters (docstrings,
  // recipes); 0 for none. EscapeHides: it hides the next character too.
  unsigned char CodeEscape = 0;
  bool EscapeHides = false;
  bool CodeSpecial[256] = {};  // code stops that StepSpecial looks at: the escape, heredoc openers
  // Whether text outside comments and strings makes its line code: any text, or with the
  // table's code_chars only those (each a stop, so a run between stops is never code; such
  // an entry has no code escape, here-document or docstring, the generator checks).
  bool RunsAreCode = true;
  bool CodeText[256] = {};
  bool HighStops = false;    // some stop set holds the bytes from 0x80 on (a marker past ASCII)
  bool SharedOpens = false;  // block comment pairs share an open marker: any of their closes ends it
};

// The rules of a language, made on first use (safe from any thread); those of Other for
// an id past the table.
const TLanguageRules& RulesOf(TLanguageId id);

}  // namespace Nolvex
