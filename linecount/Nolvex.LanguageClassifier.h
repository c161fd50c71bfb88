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
// The classifier is one state machine driven by the table's rules (Nolvex.LanguageRules.h);
// at a stop, pure lookups say which marker starts there and the step enters its mode. A
// skip scan (Nolvex.LanguageScan.h) passes over runs that cannot change the state. The
// state at a byte depends on everything before it, so one file is classified on one thread.
// A file's bytes reach it through TLanguageTally (Nolvex.LanguageTally.h).
// Languages inside languages: where the file's rules open a part in another language (a
// <script> element, <?php, a fenced block, a frontmatter), the rules in force switch to
// that language's up to the part's close, and back; a line keeps one state across the
// switch, so a line of host code and inner code is code, one of comments only a comment.
//   HTML  "<script>" LF "// a" LF "</script>"     1 code, 1 comment, 1 code
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "linecount/Nolvex.LanguageRules.h"
#include "linecount/Nolvex.LanguageScan.h"
#include "linecount/Nolvex.Languages.h"
#include "linecount/Nolvex.LineKernel.h"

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

// Classifies decoded text (UTF-8, or UTF-16 as UTF-8 one code unit at a time) fed in
// pieces of any size; the result does not depend on where the pieces are cut.
class TClassifier {
public:
  // Bytes the classifier looks ahead at a marker. Up to this many bytes wait for the next
  // piece.
  static constexpr std::size_t Lookahead = MarkerLookahead;

  explicit TClassifier(TLanguageId language, TLineKernel kernel = BestLineKernel());

  // From here on each line's class is also appended to classes, in order; the lcPending
  // entries are overwritten once decided. Lines are then taken one by one (slower).
  void RecordLines(std::vector<TLineClass>* classes) { classes_ = classes; }

  void Feed(std::span<const unsigned char> text);
  // Ends the text: a last line without a line end counts; an unterminated comment or
  // string simply ends.
  TLanguageCounts Finish();

private:
  using TMode = TClassifierMode;

  // The comment or string open at the current byte: set when its marker is entered.
  struct TOpenUnit {
    TMode Mode = TMode::cmCode;
    std::uint8_t Active = 0;  // the block comment pair or string form in use
    std::int64_t Depth = 0;   // nesting depth of a block comment
    bool Docstring = false;   // the open string is a docstring
    std::size_t CloseSize = 0;
    unsigned char Close[Lookahead] = {};  // a raw string's closing delimiter
  };

  // What the current line holds so far: cleared at its end.
  struct TLineState {
    bool Text = false;         // the line holds something other than white space
    bool Code = false;         // ... and some of it is code
    bool Open = false;         // a unit stands after the last line end
    bool AfterCr = false;      // the line began with a CR whose LF may follow
    bool Start = true;         // line-start markers are still to be checked on this line
    bool EscapedEnd = false;   // an escape stands before the line end to come
    bool Continued = false;    // a line comment continues on the next line
    bool DocClosed = false;    // a docstring closed on this line
    bool GoesOn = false;       // its statement goes on: a "\" ends its code, or a here-document opened
    bool Recipe = false;       // a make recipe line: the shell's, with no make comment
    std::uint16_t Indent = 0;  // bytes of white space before the line's first text (at most 65535)
    int Prefix = 0;            // letters the line's only code so far; -1 other code

    // A unit of the line has passed: the line is open, and a CR before it was no CR LF.
    void Begin() {
      Open = true;
      AfterCr = false;
    }
  };

  std::size_t Scan(const unsigned char* data, std::size_t from, std::size_t end, bool final);

  // Parts in other languages. OpenPart: at a part's opening in code (p when none starts
  // there); StepTag: a byte of the opening element's attributes; ClosePart: at a stop where
  // the part's close may stand (p when it does not); LinePart: at a line's first byte, a
  // fence or frontmatter line that opens a part with the next line, or the line that closes
  // the one open (true when it took the line's marker).
  std::size_t OpenPart(const unsigned char* data, std::size_t p, std::size_t end);
  std::size_t StepTag(const unsigned char* data, std::size_t p);
  bool TagByte(unsigned char c);
  void OpenTagPart();
  std::size_t ClosePart(const unsigned char* data, std::size_t p, std::size_t end);
  bool LinePart(const unsigned char* data, std::size_t& p, std::size_t end, bool final);
  bool OpenLinePart(const unsigned char* data, std::size_t& p, std::size_t q, std::size_t limit, bool textEnds);
  bool OpenFence(const unsigned char* data, std::size_t q, std::size_t limit, bool textEnds);
  void HostLineRest();
  void EnterPart(const TLanguageRules& rules);
  void LeavePart();
  const TStopSet& CurrentStops() const;
  // The run [from, to) passed the skip scan; text: it holds more than white space.
  void MarkText(const unsigned char* data, std::size_t from, std::size_t to, bool text);

  // At a line's start where column-1 or line-start markers apply: moves p past what it
  // takes (the LF of a CR LF, white space, a marker); false when the scan must stop
  // there (the piece ends, or more bytes are needed to decide).
  bool CheckLineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final);
  bool LineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final);
  bool LineStartWord(const unsigned char* data, std::size_t& p, std::size_t end, bool final);

  // At the line start of a here-document's body: the closing word's line ends it.
  bool HeredocLineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final);
  // After a line's leading white space inside an indented comment: deeper lines stay in it.
  void IndentedLineStart(const unsigned char* data, std::size_t p);

  // One step at a stop byte in each mode; returns the position after it.
  std::size_t StepCode(const unsigned char* data, std::size_t p, std::size_t end);
  // At a code escape or a here-document opener's first byte: p when neither starts there.
  std::size_t StepSpecial(const unsigned char* data, std::size_t p, std::size_t end);
  std::size_t StepLineComment(const unsigned char* data, std::size_t p, std::size_t end);
  std::size_t StepBlock(const unsigned char* data, std::size_t p, std::size_t end);
  // In a block comment whose open marker other pairs share: their closes end it too.
  std::size_t StepOtherCloses(const unsigned char* data, std::size_t p, std::size_t end);
  std::size_t StepString(const unsigned char* data, std::size_t p, std::size_t end);
  // A byte in code that starts no marker.
  void CodeByte(unsigned char c);
  // Enters the mode of a marker found at data[p]; returns the position after it.
  std::size_t Enter(const TMarker& marker, const unsigned char* data, std::size_t p);

  void SkipWholeLines(const unsigned char* data, std::size_t& p, std::size_t end);
  void LineEnd(unsigned char c);
  // Counts the line that ends; Recording also appends its class to classes_ (an own
  // instance, so that counting without a record runs the code it ran before).
  void EndAnyLine();
  void EndRecordedLine();
  template <bool Recording>
  void EndLine();
  template <bool Recording>
  void CountLine();
  void ResolvePending(TLineClass lineClass);

  const TLanguageRules* rules_;  // those in force: the file's, or those of the part open
  const TLanguageRules* outer_;  // the file's
  TLineKernel kernel_;           // the scans are those of the rules in force
  TSkipScan skip_;
  TWholeLineScan wholeLines_;

  // The interpolations open inside strings ("${" of a template literal), innermost last:
  // the string form to go back to at the matching "}", and the braces open inside.
  struct TInterpolation {
    std::uint8_t Form = 0;
    std::int32_t Braces = 0;
  };
  static constexpr int MaxInterpolations = 16;  // deeper, "${" is string text

  // Per text: the counts, the docstring lines still to be counted and the brackets open.
  TLanguageCounts counts_;
  std::int64_t pendingDoc_ = 0;  // non-blank lines of the docstring before this one
  int brackets_ = 0;             // open brackets, where docstrings need them
  unsigned char lastByte_ = '\n';
  unsigned char carry_[2 * Lookahead] = {};
  std::size_t carrySize_ = 0;

  TOpenUnit unit_;
  TLineState line_;
  TInterpolation interpolations_[MaxInterpolations];
  int interpolationDepth_ = 0;
  // A here-document opened on this line: its body starts with the next line.
  std::size_t heredocSize_ = 0;  // its word's length; 0: none
  unsigned char heredocWord_[Lookahead] = {};
  THeredocIndent heredocIndent_ = THeredocIndent::hiNone;
  bool lineStartChecks_;  // the rules' line-start checks, and those of a here-document body

  // The part open: the fence that opened a fenced block (its character and length); the
  // part that opens with the next line; whether the frontmatter may still open.
  unsigned char fenceChar_ = 0;
  std::size_t fenceLength_ = 0;
  const TLanguageRules* nextPart_ = nullptr;
  bool firstLine_ = false;
  std::int64_t linesSeen_ = 0;  // the counts at the last line start outside parts
  std::int64_t blanksSeen_ = 0;
  // The attributes of an element that opens a part, read so far: lang and type values.
  struct TTag {
    static constexpr std::size_t MaxValue = 32;  // longer values name no language
    enum TPhase : std::uint8_t { tpSpace, tpName, tpAfterName, tpValueStart, tpValue };
    enum TAttribute : std::uint8_t { taOther, taLang, taType };
    const TPartRule* Part = nullptr;
    TPhase Phase = tpSpace;
    unsigned char Quote = 0;
    TAttribute Attribute = taOther;
    std::size_t NameSize = 0;
    char Name[4] = {};
    bool Has[3] = {};
    std::size_t Size[3] = {};
    char Value[3][MaxValue] = {};
  };
  TTag tag_;
  std::vector<TLineClass>* classes_ = nullptr;  // the per-line record, when asked for
};

}  // namespace Nolvex
