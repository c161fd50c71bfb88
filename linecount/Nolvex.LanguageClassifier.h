// linecount/Nolvex.LanguageClassifier.h: splits the lines of a text into code, comment and
// blank lines by the rules of its language (Nolvex.Languages.h), streaming through pieces
// of any size with bounded memory.
//   blank    only white space (space, tab, VT, FF), inside a comment or a string too
//   code     any other character outside comments (string literals are code)
//   comment  every other line; a docstring standing as a statement is comment
// Line ends are those of the line counter (CR, LF, CR LF; a last line without one counts),
// so Lines equals the line counter's count of the same text.
//   "int a; // x"          1 code          "/* a */ b"           1 code
//   "/* a" LF LF "b */"     2 comments, 1 blank
// The classifier is one state machine driven by the table; a skip scan
// (Nolvex.LanguageScan.h) passes over runs that cannot change its state. The state at a
// byte depends on everything before it, so one file is classified on one thread.
// A file's bytes reach it through TLanguageTally (Nolvex.LanguageTally.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.Languages.h"
#include "linecount/Nolvex.LanguageScan.h"

namespace Nolvex {

// The split of one text. Lines = Code + Comments + Blanks.
struct TLanguageCounts {
  std::int64_t Lines = 0;
  std::int64_t Code = 0;
  std::int64_t Comments = 0;
  std::int64_t Blanks = 0;
};

// A file's language and split, as CountLines fills them.
struct TFileLanguage {
  TLanguageId Language = OtherLanguage;
  TLanguageCounts Counts;
};

// The class of one line as the classifier decides it. lcPending: a docstring's line whose
// class is known only at the docstring's end (code when code follows it on its last line).
enum class TLineClass : std::uint8_t { lcCode, lcComment, lcBlank, lcBinary, lcPending };

class TLanguageRules;

// Classifies decoded text (UTF-8, or UTF-16 narrowed to one byte per code unit) fed in
// pieces of any size; the result does not depend on where the pieces are cut.
class TClassifier {
public:
  // Bytes the classifier looks ahead at a marker: the longest marker the table allows
  // and a raw string's delimiter fit. Up to this many bytes wait for the next piece.
  static constexpr std::size_t Lookahead = 40;

  explicit TClassifier(TLanguageId language, TLineKernel kernel = BestLineKernel());

  // From here on each line's class is also appended to classes, in order; the lcPending
  // entries are overwritten once decided. Lines are then taken one by one (slower).
  void RecordLines(std::vector<TLineClass>* classes) { classes_ = classes; }

  void Feed(std::span<const unsigned char> text);
  // Ends the text: a last line without a line end counts; an unterminated comment or
  // string simply ends.
  TLanguageCounts Finish();

private:
  enum class TMode : std::uint8_t { mCode, mLineComment, mBlock, mColumn1Block, mString };

  std::size_t Scan(const unsigned char* data, std::size_t from, std::size_t end, bool final);
  std::size_t StepCode(const unsigned char* data, std::size_t p, std::size_t end);
  std::size_t MatchRawOpen(TRawKind raw, const unsigned char* data, std::size_t p, std::size_t end,
                           unsigned char* close, std::size_t& closeSize) const;
  // A byte in code that starts no marker.
  void CodeByte(unsigned char c);
  std::size_t StepBlock(const unsigned char* data, std::size_t p, std::size_t end);
  std::size_t StepString(const unsigned char* data, std::size_t p, std::size_t end);
  // At a line's start where column-1 or line-start markers apply: moves p past what it
  // takes (white space, a marker); false when more bytes are needed to decide.
  bool LineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final);
  const TStopSet& CurrentStops() const;
  // The run [from, to) passed the skip scan; text: it holds more than white space.
  void MarkText(const unsigned char* data, std::size_t from, std::size_t to, bool text);
  void SkipWholeLines(const unsigned char* data, std::size_t& p, std::size_t end);
  void LineEnd(unsigned char c);
  // Counts the line that ends; Recording also appends its class to classes_ (an own
  // instance, so that counting without a record runs the code it ran before).
  void EndAnyLine();
  void EndRecordedLine();
  template <bool Recording>
  void EndLine();
  void ResolvePending(TLineClass lineClass);
  unsigned char ByteBefore(const unsigned char* data, std::size_t p) const { return p > 0 ? data[p - 1] : lastByte_; }

  const TLanguageRules& rules_;
  TSkipScan skip_;
  TWholeLineScan wholeLines_;
  TLanguageCounts counts_;

  TMode mode_ = TMode::mCode;
  std::uint8_t active_ = 0;   // the block comment pair or string form in use
  std::int64_t depth_ = 0;    // nesting depth of a block comment
  unsigned char close_[TClassifier::Lookahead] = {};  // a raw string's closing delimiter
  std::size_t closeSize_ = 0;
  bool escapedEnd_ = false;   // an escape stands before the line end to come
  bool continued_ = false;    // a line comment continues on the next line
  bool docstring_ = false;    // the open string is a docstring
  bool docClosed_ = false;    // a docstring closed on this line
  std::int64_t pendingDoc_ = 0;  // non-blank lines of the docstring before this one
  int brackets_ = 0;          // open brackets, where docstrings need them
  int prefix_ = 0;            // letters the line's only code so far; -1 other code

  bool lineText_ = false;     // the line holds something other than white space
  bool lineCode_ = false;     // ... and some of it is code
  bool lineOpen_ = false;     // a unit stands after the last line end
  bool lastCr_ = false;
  bool lineStart_ = true;     // line-start markers are still to be checked on this line
  unsigned char lastByte_ = '\n';

  unsigned char carry_[2 * TClassifier::Lookahead] = {};
  std::size_t carrySize_ = 0;
  std::vector<TLineClass>* classes_ = nullptr;  // the per-line record, when asked for
};

}  // namespace Nolvex
