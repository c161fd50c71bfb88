// linecount/Nolvex.LanguageRules.h: what the classifier (Nolvex.LanguageClassifier.h) needs
// of one language, derived from its table entry (Nolvex.Languages.h) once: the stop sets
// of the skip scan in each mode and what it tracks; and the marker record with which the
// classifier's lookups (which marker starts at a byte) answer its steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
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
// up to a line indented no deeper than its marker; cmTag: the attributes of an element that
// opens a part in another language, code up to its ">".
enum class TClassifierMode : std::uint8_t {
  cmCode,
  cmLineComment,
  cmBlock,
  cmColumn1Block,
  cmString,
  cmHeredoc,
  cmEnd,
  cmIndented,
  cmTag
};

// A marker found at a byte: the mode it enters (cmCode when there is none), the block
// comment pair or string form it belongs to, and the bytes it takes.
struct TMarker {
  TClassifierMode Mode = TClassifierMode::cmCode;
  std::uint8_t Index = 0;
  std::size_t Length = 0;

  bool Found() const { return Mode != TClassifierMode::cmCode; }
};

// A part of the text that the file's rules open (a <script> element, a fenced block), with
// the language its opening names when it names none: resolved once, with the rules.
struct TPartRule {
  const TEmbeddedPart* Part = nullptr;
  std::optional<TLanguageId> Language;
  std::vector<std::pair<std::string_view, TLanguageId>> Types;  // the part's type attributes
};

class TLanguageRules {
public:
  // The rules of the text outside any part: def's own, or those of its markup with the parts
  // of both (PHP's text is HTML with <script> and <?php parts). host: the file's language.
  TLanguageRules(const TLanguageDef& def, TLanguageId host);
  // The rules inside a part (or, fence: a fenced block): def's, and where the part's close
  // may stand the scan stops at its first byte too.
  TLanguageRules(const TLanguageDef& def, const TEmbeddedPart* part, bool fence);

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
  bool CodeSpecial[256] = {};  // code stops that StepSpecial looks at: the escape, heredoc openers, part openings
  // Whether text outside comments and strings makes its line code: any text, or with the
  // table's code_chars only those (each a stop, so a run between stops is never code; such
  // an entry has no code escape, here-document or docstring, the generator checks).
  bool RunsAreCode = true;
  bool CodeText[256] = {};
  bool HighStops = false;    // some stop set holds the bytes from 0x80 on (a marker past ASCII)
  bool SharedOpens = false;  // block comment pairs share an open marker: any of their closes ends it

  // Outside parts: the parts that open in code, the first bytes of their openings, the
  // frontmatter part, the parts and fences that open at a line's first byte, whether the
  // text is prose (comment); the language whose rules "the host's rules" are.
  std::vector<TPartRule> Parts;
  bool PartStart[256] = {};
  TPartRule Frontmatter;
  std::vector<TPartRule> LineParts;
  std::span<const std::string_view> Fences;
  bool Prose = false;
  bool LinePartChecks = false;  // some line part, fence or prose: each line's start is looked at
  TLanguageId Host = OtherLanguage;
  TStopSet Tag;  // in an element's attributes: every byte

  // Inside a part: the part (null outside parts), whether it is a fenced block or a
  // frontmatter (closed by a whole line, looked at where each line starts), and where the
  // scan stops for its close in the middle of a line.
  const TEmbeddedPart* Closing = nullptr;
  bool LineClose = false;
  bool CloseStop[256] = {};
};

// The rules of a language, made on first use (safe from any thread); those of Other for
// an id past the table.
const TLanguageRules& RulesOf(TLanguageId id);
// The rules of language id inside a part (or a fenced block), made on first use.
const TLanguageRules& PartRulesOf(TLanguageId id, const TEmbeddedPart* part, bool fence);

}  // namespace Nolvex
