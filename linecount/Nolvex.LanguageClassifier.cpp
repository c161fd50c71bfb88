#include "linecount/Nolvex.LanguageClassifier.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "util/Brix.Strings.h"

namespace Nolvex {

namespace {

constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;

// Which marker starts at a byte: pure functions of the text and the rules, apart from
// what entering the marker does. They live beside the state machine so that the compiler
// folds them into its steps: out of line, in the rules' file, the classifier ran 8% more
// instructions on bench_languages' C.

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(unsigned char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The characters a C++ raw string delimiter may hold: any but space, "(", ")", "\" and
// control characters; at most 16.
bool IsRawDelimiterChar(unsigned char c) { return c > ' ' && c < 0x7F && c != '(' && c != ')' && c != '\\'; }
constexpr std::size_t MaxRawDelimiter = 16;
constexpr std::size_t MaxRawHashes = 32;

// True when marker stands at data[p, end).
bool MarkerAt(const unsigned char* data, std::size_t p, std::size_t end, std::string_view marker,
              bool caseInsensitive = false) {
  if (end - p < marker.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i) {
    const unsigned char want = static_cast<unsigned char>(marker[i]);
    const unsigned char got = data[p + i];
    if (got != want && !(caseInsensitive && Brix::AsciiLower(got) == Brix::AsciiLower(want))) return false;
  }
  return true;
}

// Read only where a rule needs it: done at every marker, its select cost StepCode 2% more
// instructions on bench_languages' C.
unsigned char ByteBefore(const unsigned char* data, std::size_t p, unsigned char lastByte) {
  return p > 0 ? data[p - 1] : lastByte;
}

// Where a line comment may start in languages that want it at a word's start.
bool IsWordStart(unsigned char before) {
  return IsClassifierSpace(before) || before == CR || before == LF || before == ';';
}

// The length of a raw string's opening at p, 0 when there is none: R"delim( or, after
// an 'r' that passed as code, "  #"  ##".
std::size_t RawOpenLength(TRawKind raw, const unsigned char* data, std::size_t p, std::size_t end,
                          unsigned char lastByte) {
  if (raw == TRawKind::rkCpp) {
    if (!MarkerAt(data, p, end, "R\"")) return 0;
    std::size_t q = p + 2;
    while (q < end && q - p - 2 < MaxRawDelimiter && IsRawDelimiterChar(data[q])) ++q;
    if (q >= end || data[q] != '(') return 0;
    return q + 1 - p;
  }
  if (ByteBefore(data, p, lastByte) != 'r') return 0;
  std::size_t hashes = 0;
  while (p + hashes < end && data[p + hashes] == '#' && hashes <= MaxRawHashes) ++hashes;
  if (hashes > MaxRawHashes || p + hashes >= end || data[p + hashes] != '"') return 0;
  return hashes + 1;
}

// The longer of found and a candidate (a tie keeps found).
void Longest(TMarker& found, TClassifierMode mode, std::size_t index, std::size_t length) {
  if (length > found.Length) found = {mode, static_cast<std::uint8_t>(index), length};
}

// The marker that starts at data[p] in code (lastByte: the byte before data[0]): the
// longest of the line comments, block comment openings and string openings; a raw
// string's opening wins a tie. None when data[p] is only code.
//   C, "/* a */" at 0        a block comment, pair 0, 2 bytes
//   C++, R"x(a)x" at 0       the raw string, 4 bytes ("R\"x("; the longest match wins)
//   Rust, r"a" at 1          the raw form, 1 byte: it wins the tie with the plain '"' string
TMarker FindCodeMarker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end,
                       unsigned char lastByte) {
  const TLanguageDef& def = rules.Def;
  const bool ci = def.CaseInsensitive;
  TMarker found;
  if (!def.CommentAtWordStart || IsWordStart(ByteBefore(data, p, lastByte))) {
    for (std::size_t i = 0; i < def.LineComments.size(); ++i) {
      if (MarkerAt(data, p, end, def.LineComments[i], ci))
        Longest(found, TClassifierMode::cmLineComment, i, def.LineComments[i].size());
    }
  }
  for (std::size_t i = 0; i < def.BlockComments.size(); ++i) {
    if (MarkerAt(data, p, end, def.BlockComments[i].Open, ci))
      Longest(found, TClassifierMode::cmBlock, i, def.BlockComments[i].Open.size());
  }
  for (std::size_t i = 0; i < def.Strings.size(); ++i) {
    const TStringForm& form = def.Strings[i];
    if (form.Raw == TRawKind::rkNone) {
      if (MarkerAt(data, p, end, form.Open)) Longest(found, TClassifierMode::cmString, i, form.Open.size());
      continue;
    }
    // A raw form wins a tie: r"" is raw although '"' alone opens a plain string too.
    const std::size_t length = RawOpenLength(form.Raw, data, p, end, lastByte);
    if (length > 0 && length >= found.Length) found = {TClassifierMode::cmString, static_cast<std::uint8_t>(i), length};
  }
  return found;
}

// At a line's first byte: a column-1 block comment's opening, else a column-1 comment.
TMarker FindColumn1Marker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end) {
  const TLanguageDef& def = rules.Def;
  for (std::size_t i = 0; i < def.Column1BlockComments.size(); ++i) {
    const std::string_view open = def.Column1BlockComments[i].Open;
    if (MarkerAt(data, p, end, open, def.CaseInsensitive))
      return {TClassifierMode::cmColumn1Block, static_cast<std::uint8_t>(i), open.size()};
  }
  for (auto m : def.Column1Comments) {
    if (MarkerAt(data, p, end, m, def.CaseInsensitive)) return {TClassifierMode::cmLineComment, 0, m.size()};
  }
  return {};
}

// At a line's first text: a line-start comment; one that ends in a letter or digit is a
// word ("rem" does not start "remove").
TMarker FindLineStartMarker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end) {
  const TLanguageDef& def = rules.Def;
  for (auto m : def.LineStartComments) {
    const std::size_t after = p + m.size();
    const bool word = IsWordChar(static_cast<unsigned char>(m.back()));
    if (MarkerAt(data, p, end, m, def.CaseInsensitive) && !(word && after < end && IsWordChar(data[after])))
      return {TClassifierMode::cmLineComment, 0, m.size()};
  }
  return {};
}

// A raw string's closing delimiter, made from its opening at open (length bytes, as
// FindCodeMarker found it): ")delim\"" or "\"##"; returns its size.
std::size_t RawClose(TRawKind raw, const unsigned char* open, std::size_t length, unsigned char* close) {
  if (raw == TRawKind::rkCpp) {  // R"delim(
    const std::size_t delimiter = length - 3;
    close[0] = ')';
    std::memcpy(close + 1, open + 2, delimiter);
    close[delimiter + 1] = '"';
    return delimiter + 2;
  }
  close[0] = '"';  // #..#"
  std::memset(close + 1, '#', length - 1);
  return length;
}

}  // namespace

TClassifier::TClassifier(TLanguageId language, TLineKernel kernel)
    : rules_(RulesOf(language)), skip_(SkipScanFor(kernel)), wholeLines_(WholeLineScanFor(kernel)) {}

const TStopSet& TClassifier::CurrentStops() const {
  switch (unit_.Mode) {
    case TMode::cmCode: return rules_.Code;
    case TMode::cmLineComment: return rules_.LineComment;
    case TMode::cmBlock: return rules_.Blocks[unit_.Active];
    case TMode::cmColumn1Block: return rules_.LineEnds;
    case TMode::cmString: return rules_.Strings[unit_.Active];
  }
  return rules_.Code;
}

void TClassifier::Feed(std::span<const unsigned char> text) {
  if (text.empty()) return;
  std::size_t from = 0;
  if (carrySize_ > 0) {
    // The bytes held back, joined with the start of this piece: enough to look ahead from
    // every held byte.
    const std::size_t take = std::min(text.size(), Lookahead);
    std::memcpy(carry_ + carrySize_, text.data(), take);
    const std::size_t total = carrySize_ + take;
    const std::size_t reached = Scan(carry_, 0, total, false);
    if (take == text.size()) {
      std::memmove(carry_, carry_ + reached, total - reached);
      carrySize_ = total - reached;
      return;
    }
    from = reached - carrySize_;  // take is the full lookahead, so reached is past the held bytes
    carrySize_ = 0;
  }
  const std::size_t reached = Scan(text.data(), from, text.size(), false);
  carrySize_ = text.size() - reached;
  std::memcpy(carry_, text.data() + reached, carrySize_);
}

TLanguageCounts TClassifier::Finish() {
  if (carrySize_ > 0) Scan(carry_, 0, carrySize_, true);
  carrySize_ = 0;
  if (line_.Open) EndAnyLine();
  if (pendingDoc_ > 0) {  // a docstring open at the end of the text
    counts_.Comments += pendingDoc_;
    pendingDoc_ = 0;
    ResolvePending(TLineClass::lcComment);
  }
  return counts_;
}

std::size_t TClassifier::Scan(const unsigned char* data, std::size_t p, std::size_t end, bool final) {
  while (p < end) {
    if (line_.Start && rules_.LineStartChecks && !CheckLineStart(data, p, end, final)) break;
    bool text = false;
    const std::size_t stop = p + skip_(data + p, end - p, CurrentStops(), text);
    if (stop > p) {
      line_.Begin();
      // A white run after prefix letters matters too: r """ is no docstring.
      if (text || (line_.Prefix > 0 && unit_.Mode == TMode::cmCode)) MarkText(data, p, stop, text);
      p = stop;
      if (p == end) break;
    }
    const unsigned char c = data[p];
    if (c == CR || c == LF) {
      LineEnd(c);
      ++p;
      // A per-line record needs each line's own end: a run's count loses their order.
      if (!line_.AfterCr && classes_ == nullptr) SkipWholeLines(data, p, end);
      continue;
    }
    if (unit_.Mode == TMode::cmCode && rules_.BracketOnly[c]) {  // no marker: nothing to look ahead at
      line_.Begin();
      CodeByte(c);
      ++p;
      continue;
    }
    if (!final && end - p < Lookahead) break;  // the marker may go on in the next piece
    line_.Begin();
    switch (unit_.Mode) {
      case TMode::cmCode: p = StepCode(data, p, end); break;
      case TMode::cmLineComment: p = StepLineComment(data, p, end); break;
      case TMode::cmBlock: p = StepBlock(data, p, end); break;
      case TMode::cmColumn1Block: ++p; break;  // never reached: only line ends stop there
      case TMode::cmString: p = StepString(data, p, end); break;
    }
  }
  if (p > 0) lastByte_ = data[p - 1];
  return p;
}

void TClassifier::MarkText(const unsigned char* data, std::size_t from, std::size_t to, bool text) {
  line_.Text |= text;
  switch (unit_.Mode) {
    case TMode::cmCode:
      if (!rules_.Docstrings || line_.Prefix < 0) {
        line_.Code = true;
        return;
      }
      // Up to two letters directly before a quote may still be a docstring's prefix (r"").
      for (std::size_t i = from; i < to; ++i) {
        const unsigned char c = data[i];
        if (IsClassifierSpace(c)) {
          if (line_.Prefix > 0) line_.Prefix = -1;  // letters and then white space: a word
          continue;
        }
        line_.Code = true;
        if (line_.Prefix < 0 || !IsLetter(c) || line_.Prefix >= 2) {
          line_.Prefix = -1;
          break;  // the line holds code: nothing more to learn from this run
        }
        ++line_.Prefix;
      }
      return;
    case TMode::cmString:
      if (!unit_.Docstring) line_.Code = true;
      return;
    case TMode::cmLineComment:
    case TMode::cmBlock:
    case TMode::cmColumn1Block: return;
  }
}

// inline: GCC put it out of line for its four callers, and StepCode, the hot one, then ran
// 15% more instructions on bench_languages' C.
inline std::size_t TClassifier::Enter(const TMarker& marker, const unsigned char* data, std::size_t p) {
  line_.Text = true;
  unit_.Mode = marker.Mode;
  unit_.Active = marker.Index;
  if (marker.Mode == TMode::cmBlock) unit_.Depth = 1;
  if (marker.Mode != TMode::cmString) return p + marker.Length;
  const TStringForm& form = rules_.Def.Strings[marker.Index];
  if (form.Raw != TRawKind::rkNone) unit_.CloseSize = RawClose(form.Raw, data + p, marker.Length, unit_.Close);
  if (form.Docstring && line_.Prefix >= 0 && brackets_ == 0) {
    unit_.Docstring = true;
    line_.DocClosed = false;  // a second docstring on the line continues the first
    line_.Code = false;       // prefix letters belong to it
  } else {
    unit_.Docstring = false;
    line_.Code = true;
    line_.Prefix = -1;
  }
  return p + marker.Length;
}

bool TClassifier::CheckLineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final) {
  if (line_.AfterCr && data[p] == LF) {  // the LF of a CR LF: the next line has not begun yet
    line_.AfterCr = false;
    if (++p == end) return false;
  }
  const std::size_t before = p;
  const bool ready = LineStart(data, p, end, final);
  if (p > before) line_.Begin();
  return ready && p < end;
}

// The column-1 markers, only where the line's first byte is still to come; then the words.
bool TClassifier::LineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final) {
  if (unit_.Mode != TMode::cmCode && unit_.Mode != TMode::cmColumn1Block) {
    line_.Start = false;
    return true;
  }
  if (!final && end - p < Lookahead) return false;
  const bool column1 = !line_.Open;
  if (unit_.Mode == TMode::cmColumn1Block) {
    line_.Start = false;
    const std::string_view close = rules_.Def.Column1BlockComments[unit_.Active].Close;
    // The rest of the closing line belongs to the comment too.
    if (column1 && MarkerAt(data, p, end, close, rules_.Def.CaseInsensitive))
      p = Enter({TMode::cmLineComment, 0, close.size()}, data, p);
    return true;
  }
  if (column1) {
    const TMarker marker = FindColumn1Marker(rules_, data, p, end);
    if (marker.Found()) {
      line_.Start = false;
      p = Enter(marker, data, p);
      return true;
    }
  }
  return LineStartWord(data, p, end, final);
}

// The line-start-word half: after the line's leading white space.
bool TClassifier::LineStartWord(const unsigned char* data, std::size_t& p, std::size_t end, bool final) {
  if (rules_.Def.LineStartComments.empty()) {
    line_.Start = false;
    return true;
  }
  while (p < end && IsClassifierSpace(data[p])) {
    line_.Begin();
    ++p;
  }
  if (p == end) return true;  // still at the line's start; looked at again with the next bytes
  if (!final && end - p < Lookahead) return false;
  line_.Start = false;
  const TMarker marker = FindLineStartMarker(rules_, data, p, end);
  if (marker.Found()) p = Enter(marker, data, p);
  return true;
}

std::size_t TClassifier::StepCode(const unsigned char* data, std::size_t p, std::size_t end) {
  const TMarker marker = FindCodeMarker(rules_, data, p, end, lastByte_);
  if (marker.Found()) return Enter(marker, data, p);
  CodeByte(data[p]);
  return p + 1;
}

void TClassifier::CodeByte(unsigned char c) {
  if (rules_.Docstrings) {
    if (c == '(' || c == '[' || c == '{') ++brackets_;
    if ((c == ')' || c == ']' || c == '}') && brackets_ > 0) --brackets_;
  }
  if (!IsClassifierSpace(c)) {
    line_.Text = line_.Code = true;
    line_.Prefix = -1;
  }
}

// Only a "\" stops here: it continues the comment when the line ends right after it.
std::size_t TClassifier::StepLineComment(const unsigned char* data, std::size_t p, std::size_t end) {
  line_.Text = true;
  if (p + 1 < end && (data[p + 1] == CR || data[p + 1] == LF)) line_.Continued = true;
  return p + 1;
}

std::size_t TClassifier::StepBlock(const unsigned char* data, std::size_t p, std::size_t end) {
  const TCommentPair& pair = rules_.Def.BlockComments[unit_.Active];
  const bool ci = rules_.Def.CaseInsensitive;
  line_.Text = true;
  if (MarkerAt(data, p, end, pair.Close, ci)) {
    if (--unit_.Depth == 0) unit_.Mode = TMode::cmCode;
    return p + pair.Close.size();
  }
  if (rules_.Def.NestedComments && MarkerAt(data, p, end, pair.Open, ci)) {
    ++unit_.Depth;
    return p + pair.Open.size();
  }
  return p + 1;
}

std::size_t TClassifier::StepString(const unsigned char* data, std::size_t p, std::size_t end) {
  const TStringForm& form = rules_.Def.Strings[unit_.Active];
  line_.Text = true;
  if (!unit_.Docstring) line_.Code = true;
  const auto escape = static_cast<unsigned char>(form.Escape);
  // An escape that is also the closing quote escapes only itself: "" in a verbatim string.
  const bool doubled = escape == static_cast<unsigned char>(form.Close.front());
  if (form.Raw == TRawKind::rkNone && escape != '\0' && data[p] == escape &&
      (!doubled || (p + 1 < end && data[p + 1] == escape))) {
    if (p + 1 >= end) return p + 1;
    if (data[p + 1] == CR || data[p + 1] == LF) {
      line_.EscapedEnd = true;
      return p + 1;
    }
    return p + 2;
  }
  const std::string_view close = form.Raw == TRawKind::rkNone
                                     ? form.Close
                                     : std::string_view(reinterpret_cast<const char*>(unit_.Close), unit_.CloseSize);
  if (!MarkerAt(data, p, end, close)) return p + 1;
  unit_.Mode = TMode::cmCode;
  if (unit_.Docstring) {
    unit_.Docstring = false;
    line_.DocClosed = true;
  }
  return p + close.size();
}

// At a line's start, the lines ahead that hold nothing the state machine stops at but
// their LF are alike: each is blank or, by the mode, code, comment or docstring text. They
// are counted in one pass: most lines of most sources are such lines.
void TClassifier::SkipWholeLines(const unsigned char* data, std::size_t& p, std::size_t end) {
  const TMode mode = unit_.Mode;
  if (rules_.LineStartChecks || mode == TMode::cmLineComment || mode == TMode::cmColumn1Block) return;
  if (mode == TMode::cmString && !rules_.Def.Strings[unit_.Active].MultiLine) return;
  TWholeLines lines;
  const std::size_t start = p + wholeLines_(data + p, end - p, CurrentStops(), skip_, lines);
  if (start == p) return;
  counts_.Lines += lines.Text + lines.Blank;
  counts_.Blanks += lines.Blank;
  if (mode == TMode::cmBlock) {
    counts_.Comments += lines.Text;
  } else if (mode == TMode::cmString && unit_.Docstring) {
    pendingDoc_ += lines.Text;
  } else {
    counts_.Code += lines.Text;
  }
  p = start;
}

void TClassifier::LineEnd(unsigned char c) {
  if (c == LF && line_.AfterCr) {  // the LF of a CR LF
    line_.AfterCr = false;
    return;
  }
  EndAnyLine();
  line_.AfterCr = c == CR;
}

void TClassifier::EndAnyLine() {
  if (classes_ != nullptr) [[unlikely]] {
    EndRecordedLine();
  } else {
    EndLine<false>();
  }
}

// Kept out of the counting path: inlined there, it made each line's end cost twice as much.
[[gnu::noinline]] void TClassifier::EndRecordedLine() { EndLine<true>(); }

// Counts the line, ends what ends with it and starts the next one.
template <bool Recording>
void TClassifier::EndLine() {
  CountLine<Recording>();
  if (unit_.Mode == TMode::cmLineComment && !line_.Continued) unit_.Mode = TMode::cmCode;
  if (unit_.Mode == TMode::cmString && !rules_.Def.Strings[unit_.Active].MultiLine && !line_.EscapedEnd) {
    unit_.Mode = TMode::cmCode;  // an unterminated one-line string ends with its line
    if (unit_.Docstring) {
      counts_.Comments += pendingDoc_;
      pendingDoc_ = 0;
      unit_.Docstring = false;
      if constexpr (Recording) ResolvePending(TLineClass::lcComment);
    }
  }
  line_ = TLineState();
}

template <bool Recording>
void TClassifier::CountLine() {
  ++counts_.Lines;
  if (unit_.Mode == TMode::cmString && unit_.Docstring) {
    if (line_.Text) {
      ++pendingDoc_;
      if constexpr (Recording) classes_->push_back(TLineClass::lcPending);
    } else {
      ++counts_.Blanks;
      if constexpr (Recording) classes_->push_back(TLineClass::lcBlank);
    }
  } else if (line_.DocClosed) {
    // The docstring's lines are code after all when code follows it on its last line.
    (line_.Code ? counts_.Code : counts_.Comments) += pendingDoc_ + 1;
    pendingDoc_ = 0;
    if constexpr (Recording) {
      ResolvePending(line_.Code ? TLineClass::lcCode : TLineClass::lcComment);
      classes_->push_back(line_.Code ? TLineClass::lcCode : TLineClass::lcComment);
    }
  } else if (!line_.Text) {
    ++counts_.Blanks;
    if constexpr (Recording) classes_->push_back(TLineClass::lcBlank);
  } else if (line_.Code) {
    ++counts_.Code;
    if constexpr (Recording) classes_->push_back(TLineClass::lcCode);
  } else {
    ++counts_.Comments;
    if constexpr (Recording) classes_->push_back(TLineClass::lcComment);
  }
}

void TClassifier::ResolvePending(TLineClass lineClass) {
  if (classes_ == nullptr) return;
  for (TLineClass& entry : *classes_) {
    if (entry == TLineClass::lcPending) entry = lineClass;
  }
}

}  // namespace Nolvex
