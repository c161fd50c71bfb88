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

// The length of a long bracket's opening at p ("[[", "[==["), 0 when there is none.
std::size_t LongBracketLength(const unsigned char* data, std::size_t p, std::size_t end) {
  if (p >= end || data[p] != '[') return 0;
  std::size_t q = p + 1;
  while (q < end && data[q] == '=' && q - p <= MaxRawHashes) ++q;
  return q < end && data[q] == '[' && q - p <= MaxRawHashes ? q + 1 - p : 0;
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
  if (raw == TRawKind::rkLua) return LongBracketLength(data, p, end);
  if (raw == TRawKind::rkQuotes) {
    std::size_t quotes = 0;
    while (p + quotes < end && data[p + quotes] == '"' && quotes <= MaxRawHashes) ++quotes;
    return quotes >= 3 && quotes <= MaxRawHashes ? quotes : 0;
  }
  if (raw == TRawKind::rkSwift) {
    std::size_t hashes = 0;
    while (p + hashes < end && data[p + hashes] == '#' && hashes <= MaxRawHashes) ++hashes;
    if (hashes == 0 || hashes > MaxRawHashes || p + hashes >= end || data[p + hashes] != '"') return 0;
    return MarkerAt(data, p + hashes, end, "\"\"\"") ? hashes + 3 : hashes + 1;
  }
  if (ByteBefore(data, p, lastByte) != 'r') return 0;
  std::size_t hashes = 0;
  while (p + hashes < end && data[p + hashes] == '#' && hashes <= MaxRawHashes) ++hashes;
  if (hashes > MaxRawHashes || p + hashes >= end || data[p + hashes] != '"') return 0;
  return hashes + 1;
}

// True when a character literal's quote at p closes as one: one character (a UTF-8
// sequence) or an escape and what it takes (\n, \u{1F600}) before the closing quote.
// Elsewhere the quote is a lifetime, a label or a digit separator: code.
//   'a'  '\''  '\u{41}'  'é'      literals          'static  'a>  1'000   code
bool ClosesAsCharacter(const TStringForm& form, const unsigned char* data, std::size_t p, std::size_t end) {
  constexpr std::size_t MaxEscape = 12;  // \u{10FFFF} and its like
  const auto quote = static_cast<unsigned char>(form.Close.front());
  std::size_t q = p + 1;
  if (q >= end || data[q] == quote || data[q] == CR || data[q] == LF) return false;
  if (form.Escape != '\0' && data[q] == static_cast<unsigned char>(form.Escape)) {
    if (q + 1 >= end || data[q + 1] == CR || data[q + 1] == LF) return false;
    const std::size_t limit = std::min(end, q + MaxEscape);
    for (q += 2; q < limit && data[q] != quote; ++q) {
      if (data[q] == CR || data[q] == LF) return false;
    }
    return q < limit;
  }
  const unsigned char lead = data[q];
  q += lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return q < end && data[q] == quote;
}

// A here-document's opening at data[p] (form: the longest opener there): its length, the
// word in word[0, size), 0 when there is none.
//   <<EOF  <<-'END'  << "x y"  <<\EOF (with space)    openings
//   <<<x (a here-string)  1<<2  a<<b (without space: a shift)   none
constexpr std::size_t MaxHeredocWord = 32;
std::size_t HeredocOpenLength(const THeredocForm& form, const unsigned char* data, std::size_t p, std::size_t end,
                              unsigned char lastByte, unsigned char* word, std::size_t& size) {
  const unsigned char before = ByteBefore(data, p, lastByte);
  if (before == '<') return 0;
  end = std::min(end, p + MarkerLookahead);  // as far as every piece size lets it see
  std::size_t q = p + form.Open.size();
  if (form.Space) {
    while (q < end && (data[q] == ' ' || data[q] == '\t')) ++q;
  }
  std::size_t from = q;
  std::size_t to = q;
  if (q < end && (data[q] == '\'' || data[q] == '"' || data[q] == '`')) {
    const unsigned char quote = data[q];
    from = ++q;
    while (q < end && data[q] != quote && data[q] != CR && data[q] != LF && q - from <= MaxHeredocWord) ++q;
    if (q >= end || data[q] != quote) return 0;
    to = q++;
  } else {
    if (form.Space && q < end && data[q] == '\\') ++q;
    if (!form.Space && IsWordChar(before)) return 0;
    from = q;
    if (q >= end || !(IsLetter(data[q]) || data[q] == '_')) return 0;
    while (q < end && IsWordChar(data[q]) && q - from <= MaxHeredocWord) ++q;
    to = q;
  }
  if (to == from || to - from > MaxHeredocWord) return 0;
  size = to - from;
  std::memcpy(word, data + from, size);
  return q - p;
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
                       unsigned char lastByte, bool lineComments) {
  const TLanguageDef& def = rules.Def;
  const bool ci = def.CaseInsensitive;
  TMarker found;
  if (lineComments && (!def.CommentAtWordStart || IsWordStart(ByteBefore(data, p, lastByte)))) {
    for (std::size_t i = 0; i < def.LineComments.size(); ++i) {
      if (MarkerAt(data, p, end, def.LineComments[i], ci))
        Longest(found, TClassifierMode::cmLineComment, i, def.LineComments[i].size());
    }
  }
  for (std::size_t i = 0; i < def.BlockComments.size(); ++i) {
    if (MarkerAt(data, p, end, def.BlockComments[i].Open, ci))
      Longest(found, TClassifierMode::cmBlock, i, def.BlockComments[i].Open.size());
  }
  for (auto m : def.LongBracketComments) {
    const std::size_t bracket =
        MarkerAt(data, p, end, m, ci) ? LongBracketLength(data, p + m.size(), std::min(end, p + MarkerLookahead)) : 0;
    if (bracket > 0) Longest(found, TClassifierMode::cmBlock, rules.LongBracketBlock, m.size() + bracket);
  }
  for (std::size_t i = 0; i < def.Strings.size(); ++i) {
    const TStringForm& form = def.Strings[i];
    if (form.Raw == TRawKind::rkNone) {
      if (MarkerAt(data, p, end, form.Open) && (!form.Char || ClosesAsCharacter(form, data, p, end)))
        Longest(found, TClassifierMode::cmString, i, form.Open.size());
      continue;
    }
    // A raw form wins a tie: r"" is raw although '"' alone opens a plain string too.
    const std::size_t length = RawOpenLength(form.Raw, data, p, end, lastByte);
    if (length > 0 && length >= found.Length) found = {TClassifierMode::cmString, static_cast<std::uint8_t>(i), length};
  }
  return found;
}

// At a line's first byte: an end marker standing as a word, a column-1 block comment's
// opening, else a column-1 comment.
TMarker FindColumn1Marker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end) {
  const TLanguageDef& def = rules.Def;
  for (auto m : def.EndMarkers) {
    const std::size_t after = p + m.size();
    if (MarkerAt(data, p, end, m) && (after == end || !IsWordChar(data[after])))
      return {TClassifierMode::cmEnd, 0, m.size()};
  }
  for (std::size_t i = 0; i < def.Column1BlockComments.size(); ++i) {
    const std::string_view open = def.Column1BlockComments[i].Open;
    if (MarkerAt(data, p, end, open, def.CaseInsensitive))
      return {TClassifierMode::cmColumn1Block, static_cast<std::uint8_t>(i), open.size()};
  }
  for (auto m : def.Column1Comments) {
    if (MarkerAt(data, p, end, m, def.CaseInsensitive)) return {TClassifierMode::cmLineComment, 0, m.size()};
  }
  // A fixed-form indicator ("*" in COBOL's column 7): the whole line, sequence area too.
  if (def.IndicatorColumn > 0) {
    const std::size_t at = p + static_cast<std::size_t>(def.IndicatorColumn) - 1;
    for (std::size_t q = p; q < at; ++q) {
      if (q >= end || data[q] == CR || data[q] == LF) return {};
    }
    for (auto m : def.IndicatorComments) {
      if (MarkerAt(data, at, end, m, def.CaseInsensitive))
        return {TClassifierMode::cmLineComment, 0, at - p + m.size()};
    }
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

// At a line's first text: an indented comment's marker and then white space, unless the
// text after it is markup (a prefix such as "_", or a word and the directive suffix).
//   ".. note"  ".."     comments          ".. _target:"  ".. |sub|"  ".. image:: x"   markup
bool IsIndentedComment(const TLanguageDef& def, const unsigned char* data, std::size_t p, std::size_t end) {
  end = std::min(end, p + MarkerLookahead);  // as far as every piece size lets it see
  for (auto m : def.IndentedComments) {
    std::size_t q = p + m.size();
    if (!MarkerAt(data, p, end, m)) continue;
    if (q < end && !IsClassifierSpace(data[q]) && data[q] != CR && data[q] != LF) continue;
    while (q < end && IsClassifierSpace(data[q])) ++q;
    bool markup = false;
    for (auto prefix : def.IndentedCommentMarkup) markup |= MarkerAt(data, q, end, prefix);
    const std::string_view suffix = def.DirectiveSuffix;
    for (std::size_t r = q; !markup && !suffix.empty() && r < end; ++r) {
      if (MarkerAt(data, r, end, suffix)) {
        markup = r > q;
        break;
      }
      const unsigned char c = data[r];
      if (!(IsWordChar(c) || c == '-' || c == '+' || c == '.' || c == ':')) break;
    }
    if (!markup) return true;
  }
  return false;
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
  if (raw == TRawKind::rkLua) {  // [==[
    close[0] = ']';
    std::memset(close + 1, '=', length - 2);
    close[length - 1] = ']';
    return length;
  }
  if (raw == TRawKind::rkQuotes) {  // as many quotes
    std::memset(close, '"', length);
    return length;
  }
  if (raw == TRawKind::rkSwift) {  // #"  or  #""": the quotes, then as many '#'
    const std::size_t quotes = open[length - 2] == '"' ? 3 : 1;
    std::memset(close, '"', quotes);
    std::memset(close + quotes, '#', length - quotes);
    return length;
  }
  close[0] = '"';  // #..#"
  std::memset(close + 1, '#', length - 1);
  return length;
}

}  // namespace

TClassifier::TClassifier(TLanguageId language, TLineKernel kernel)
    : rules_(&RulesOf(language)),
      outer_(rules_),
      kernel_(kernel),
      skip_(SkipScanFor(kernel, rules_->HighStops)),
      wholeLines_(WholeLineScanFor(kernel, rules_->HighStops)),
      lineStartChecks_(rules_->LineStartChecks) {
  firstLine_ = rules_->Frontmatter.Part != nullptr;
  lineStartChecks_ |= firstLine_;
  if (rules_->Def.StartsInComment) {  // the first pair, whose open has passed before the text
    unit_.Mode = TMode::cmBlock;
    unit_.Depth = 1;
  }
}

const TStopSet& TClassifier::CurrentStops() const {
  switch (unit_.Mode) {
    case TMode::cmCode:
      return rules_->Code;
    case TMode::cmLineComment:
      return rules_->LineComment;
    case TMode::cmBlock:
      return rules_->Blocks[unit_.Active];
    case TMode::cmColumn1Block:
    case TMode::cmHeredoc:
    case TMode::cmEnd:
    case TMode::cmIndented:
      return rules_->LineEnds;
    case TMode::cmString:
      return rules_->Strings[unit_.Active];
    case TMode::cmTag:
      return rules_->Tag;
  }
  return rules_->Code;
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
    if (line_.Start && lineStartChecks_ && !CheckLineStart(data, p, end, final)) break;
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
    if (unit_.Mode == TMode::cmCode && rules_->BracketOnly[c]) {  // no marker: nothing to look ahead at
      line_.Begin();
      CodeByte(c);
      ++p;
      continue;
    }
    if (!final && end - p < Lookahead) break;  // the marker may go on in the next piece
    line_.Begin();
    // Inside a part its close may stand at a stop of any mode: in code StepSpecial looks.
    if (unit_.Mode != TMode::cmCode && rules_->CloseStop[c]) [[unlikely]] {
      const std::size_t next = ClosePart(data, p, end);
      if (next > p) {
        p = next;
        continue;
      }
    }
    switch (unit_.Mode) {
      case TMode::cmCode:
        p = StepCode(data, p, end);
        break;
      case TMode::cmLineComment:
        p = StepLineComment(data, p, end);
        break;
      case TMode::cmBlock:
        p = StepBlock(data, p, end);
        break;
      case TMode::cmColumn1Block:
      case TMode::cmHeredoc:
      case TMode::cmEnd:
      case TMode::cmIndented:
        ++p;
        break;  // never reached: only line ends stop there
      case TMode::cmString:
        p = StepString(data, p, end);
        break;
      case TMode::cmTag:
        p = StepTag(data, p);
        break;
    }
  }
  if (p > 0) lastByte_ = data[p - 1];
  return p;
}

void TClassifier::MarkText(const unsigned char* data, std::size_t from, std::size_t to, bool text) {
  line_.Text |= text;
  switch (unit_.Mode) {
    case TMode::cmCode:
      if (!rules_->Docstrings || line_.Prefix < 0) {
        line_.Code |= rules_->RunsAreCode;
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
    case TMode::cmHeredoc:  // no docstring is open in a here-document's body
    case TMode::cmTag:
      if (!unit_.Docstring) line_.Code = true;
      return;
    case TMode::cmLineComment:
    case TMode::cmBlock:
    case TMode::cmColumn1Block:
    case TMode::cmEnd:
    case TMode::cmIndented:
      return;
  }
}

// inline: GCC put it out of line for its four callers, and StepCode, the hot one, then ran
// 15% more instructions on bench_languages' C.
inline std::size_t TClassifier::Enter(const TMarker& marker, const unsigned char* data, std::size_t p) {
  line_.Text = true;
  unit_.Mode = marker.Mode;
  unit_.Active = marker.Index;
  if (marker.Mode == TMode::cmBlock) {
    unit_.Depth = 1;
    if (marker.Index == rules_->LongBracketBlock) {  // its close: "]", as many "=", "]"
      std::size_t bracket = p;
      while (data[bracket] != '[') ++bracket;
      unit_.CloseSize = RawClose(TRawKind::rkLua, data + bracket, p + marker.Length - bracket, unit_.Close);
    }
  }
  if (marker.Mode != TMode::cmString) return p + marker.Length;
  const TStringForm& form = rules_->Def.Strings[marker.Index];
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
  if (rules_->LineClose || firstLine_ || (rules_->LinePartChecks && unit_.Mode == TMode::cmCode)) [[unlikely]] {
    if (!final && end - p < Lookahead) return false;
    if (!line_.Open && LinePart(data, p, end, final)) {
      line_.Start = false;
      return true;
    }
  }
  if (unit_.Mode == TMode::cmHeredoc) return HeredocLineStart(data, p, end, final);
  if (unit_.Mode == TMode::cmIndented) return LineStartWord(data, p, end, final);
  if (unit_.Mode != TMode::cmCode && unit_.Mode != TMode::cmColumn1Block) {
    line_.Start = false;
    return true;
  }
  if (!final && end - p < Lookahead) return false;
  const bool column1 = !line_.Open;
  if (unit_.Mode == TMode::cmColumn1Block) {
    line_.Start = false;
    const std::string_view close = rules_->Def.Column1BlockComments[unit_.Active].Close;
    // The rest of the closing line belongs to the comment too.
    if (column1 && MarkerAt(data, p, end, close, rules_->Def.CaseInsensitive))
      p = Enter({TMode::cmLineComment, 0, close.size()}, data, p);
    return true;
  }
  if (column1 && rules_->Def.RecipeLines && data[p] == '\t') line_.Recipe = true;
  if (column1) {
    const TMarker marker = FindColumn1Marker(*rules_, data, p, end);
    if (marker.Found()) {
      line_.Start = false;
      p = Enter(marker, data, p);
      return true;
    }
  }
  return LineStartWord(data, p, end, final);
}

bool TClassifier::HeredocLineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final) {
  const THeredocIndent indent = heredocIndent_;
  while (p < end && ((indent == THeredocIndent::hiTabs && data[p] == '\t') ||
                     (indent == THeredocIndent::hiBlanks && IsClassifierSpace(data[p])))) {
    line_.Begin();
    ++p;
  }
  if (p == end) return true;  // still at the line's start; looked at again with the next bytes
  if (!final && end - p < Lookahead) return false;
  line_.Start = false;
  const std::string_view word(reinterpret_cast<const char*>(unit_.Close), unit_.CloseSize);
  const std::size_t after = p + word.size();
  if (MarkerAt(data, p, end, word) && (after == end || data[after] == CR || data[after] == LF)) {
    line_.Text = line_.Code = true;
    unit_.Mode = TMode::cmCode;
    lineStartChecks_ = rules_->LineStartChecks;
    p = after;
  }
  return true;
}

// The line-start-word half: after the line's leading white space.
bool TClassifier::LineStartWord(const unsigned char* data, std::size_t& p, std::size_t end, bool final) {
  const TLanguageDef& def = rules_->Def;
  if (def.LineStartComments.empty() && def.IndentedComments.empty()) {
    line_.Start = false;
    return true;
  }
  while (p < end && IsClassifierSpace(data[p])) {
    line_.Begin();
    if (line_.Indent < UINT16_MAX) ++line_.Indent;
    ++p;
  }
  if (p == end) return true;  // still at the line's start; looked at again with the next bytes
  if (!final && end - p < Lookahead) return false;
  line_.Start = false;
  if (unit_.Mode == TMode::cmIndented) {
    IndentedLineStart(data, p);
    if (unit_.Mode == TMode::cmIndented) return true;
  }
  if (!def.IndentedComments.empty() && IsIndentedComment(def, data, p, end)) {
    line_.Text = true;
    unit_.Mode = TMode::cmIndented;
    unit_.Depth = line_.Indent;
    lineStartChecks_ = true;
    return true;
  }
  const TMarker marker = FindLineStartMarker(*rules_, data, p, end);
  if (marker.Found()) p = Enter(marker, data, p);
  return true;
}

void TClassifier::IndentedLineStart(const unsigned char* data, std::size_t p) {
  if (data[p] == CR || data[p] == LF) return;  // a blank line stays in the comment
  if (line_.Indent > unit_.Depth) {
    line_.Text = true;
    return;
  }
  unit_.Mode = TMode::cmCode;
  lineStartChecks_ = rules_->LineStartChecks;
}

std::size_t TClassifier::StepCode(const unsigned char* data, std::size_t p, std::size_t end) {
  if (rules_->CodeSpecial[data[p]]) [[unlikely]] {
    const std::size_t next = StepSpecial(data, p, end);
    if (next > p) return next;
  }
  // A recipe line is the shell's: a "#" after its first text is shell text, not make's comment.
  const TMarker marker = FindCodeMarker(*rules_, data, p, end, lastByte_, !(line_.Recipe && line_.Text));
  if (marker.Found()) return Enter(marker, data, p);
  if (!rules_->RunsAreCode) [[unlikely]] {  // only the table's code characters are code
    const bool code = line_.Code;
    CodeByte(data[p]);
    line_.Code = code || rules_->CodeText[data[p]];
    return p + 1;
  }
  CodeByte(data[p]);
  return p + 1;
}

// Out of line: the hot StepCode of languages without these stays as small as it was.
[[gnu::noinline]] std::size_t TClassifier::StepSpecial(const unsigned char* data, std::size_t p, std::size_t end) {
  if (rules_->PartStart[data[p]]) {
    const std::size_t next = OpenPart(data, p, end);
    if (next > p) return next;
  }
  if (rules_->CloseStop[data[p]]) {
    const std::size_t next = ClosePart(data, p, end);
    if (next > p) return next;
  }
  if (data[p] == rules_->CodeEscape) {
    // \" and \' of a shell word are characters; before a line end it continues the line.
    CodeByte(data[p]);
    if (p + 1 >= end || data[p + 1] == CR || data[p + 1] == LF) {
      line_.GoesOn = p + 1 < end;
      return p + 1;
    }
    if (!rules_->EscapeHides) return p + 1;
    CodeByte(data[p + 1]);
    return p + 2;
  }
  if (heredocSize_ > 0) return p;  // one here-document a line
  const THeredocForm* form = nullptr;
  for (const THeredocForm& f : rules_->Def.Heredocs) {
    if (MarkerAt(data, p, end, f.Open) && (form == nullptr || f.Open.size() > form->Open.size())) form = &f;
  }
  const std::size_t length =
      form == nullptr ? 0 : HeredocOpenLength(*form, data, p, end, lastByte_, heredocWord_, heredocSize_);
  if (length == 0) return p;
  heredocIndent_ = form->Indent;
  line_.GoesOn = true;  // the command goes on in the body
  CodeByte(data[p]);
  return p + length;
}

void TClassifier::CodeByte(unsigned char c) {
  if (interpolationDepth_ > 0) [[unlikely]] {
    TInterpolation& open = interpolations_[interpolationDepth_ - 1];
    if (c == '{') ++open.Braces;
    if (c == '}' && open.Braces-- == 0) {  // the interpolation ends: back into its string
      unit_.Mode = TMode::cmString;
      unit_.Active = open.Form;
      unit_.Docstring = false;
      --interpolationDepth_;
    }
  }
  if (rules_->Docstrings) {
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
  // The shell's comment on a recipe line ends with its line.
  if (data[p] == '\\' && p + 1 < end && (data[p + 1] == CR || data[p + 1] == LF) && !line_.Recipe)
    line_.Continued = true;
  return p + 1;
}

std::size_t TClassifier::StepBlock(const unsigned char* data, std::size_t p, std::size_t end) {
  line_.Text = true;
  if (unit_.Active == rules_->LongBracketBlock) {
    const std::string_view close(reinterpret_cast<const char*>(unit_.Close), unit_.CloseSize);
    if (!MarkerAt(data, p, end, close)) return p + 1;
    unit_.Mode = TMode::cmCode;
    return p + close.size();
  }
  const TCommentPair& pair = rules_->Def.BlockComments[unit_.Active];
  const bool ci = rules_->Def.CaseInsensitive;
  if (MarkerAt(data, p, end, pair.Close, ci)) {
    if (--unit_.Depth == 0) unit_.Mode = TMode::cmCode;
    return p + pair.Close.size();
  }
  if (pair.Nested && MarkerAt(data, p, end, pair.Open, ci)) {
    ++unit_.Depth;
    return p + pair.Open.size();
  }
  if (rules_->SharedOpens) [[unlikely]]
    return StepOtherCloses(data, p, end);
  return p + 1;
}

// Out of line: StepBlock, hot in C's comments, stays as small as it was.
[[gnu::noinline]] std::size_t TClassifier::StepOtherCloses(const unsigned char* data, std::size_t p, std::size_t end) {
  const std::string_view open = rules_->Def.BlockComments[unit_.Active].Open;
  for (const TCommentPair& other : rules_->Def.BlockComments) {
    if (other.Open != open || !MarkerAt(data, p, end, other.Close, rules_->Def.CaseInsensitive)) continue;
    if (--unit_.Depth == 0) unit_.Mode = TMode::cmCode;
    return p + other.Close.size();
  }
  return p + 1;
}

std::size_t TClassifier::StepString(const unsigned char* data, std::size_t p, std::size_t end) {
  const TStringForm& form = rules_->Def.Strings[unit_.Active];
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
  if (!MarkerAt(data, p, end, close)) {
    // Looked at after the close, which no interpolation opener starts like: the strings of
    // most languages have none, and their steps stay as they were.
    if (!form.Interpolation.empty() && interpolationDepth_ < MaxInterpolations &&
        MarkerAt(data, p, end, form.Interpolation)) {
      interpolations_[interpolationDepth_++] = {unit_.Active, 0};
      unit_.Mode = TMode::cmCode;
      return p + form.Interpolation.size();
    }
    return p + 1;
  }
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
  if (lineStartChecks_ || mode == TMode::cmLineComment || mode == TMode::cmColumn1Block) return;
  if (mode == TMode::cmString && !rules_->Def.Strings[unit_.Active].MultiLine) return;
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
  line_.Prefix = 0;  // a statement that went on into the first of them ended there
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
  if (unit_.Mode == TMode::cmString && !rules_->Def.Strings[unit_.Active].MultiLine && !line_.EscapedEnd) {
    unit_.Mode = TMode::cmCode;  // an unterminated one-line string ends with its line
    if (unit_.Docstring) {
      counts_.Comments += pendingDoc_;
      pendingDoc_ = 0;
      unit_.Docstring = false;
      if constexpr (Recording) ResolvePending(TLineClass::lcComment);
    }
  }
  if (line_.GoesOn) [[unlikely]] {
    if (heredocSize_ > 0) {  // the body of a here-document opened on the line starts
      if (unit_.Mode == TMode::cmCode) {
        unit_.Mode = TMode::cmHeredoc;
        std::memcpy(unit_.Close, heredocWord_, heredocSize_);
        unit_.CloseSize = heredocSize_;
        lineStartChecks_ = true;
      }
      heredocSize_ = 0;
    }
    const bool recipe = line_.Recipe;
    line_ = TLineState();
    if (nextPart_ != nullptr) {  // a fence's or frontmatter's part starts with this line
      EnterPart(*nextPart_);
      nextPart_ = nullptr;
    } else {
      line_.Prefix = -1;      // x = \ and then a triple-quoted string: a value, not a docstring
      line_.Recipe = recipe;  // a recipe line goes on with its "\"
    }
  } else {
    line_ = TLineState();
  }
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

// The held-back lines are the record's last ones, with only the docstring's blank lines
// between them: looking back that far keeps a whole file's record linear.
void TClassifier::ResolvePending(TLineClass lineClass) {
  if (classes_ == nullptr) return;
  for (auto entry = classes_->rbegin(); entry != classes_->rend(); ++entry) {
    if (*entry == TLineClass::lcPending) {
      *entry = lineClass;
    } else if (*entry != TLineClass::lcBlank) {
      break;
    }
  }
}

// ---- parts in other languages -------------------------------------------------------

namespace {

bool IsLineEnd(unsigned char c) { return c == CR || c == LF; }

// An element's name ends at white space, ">" or "/" ("<script>", "<style lang=x>", not
// "<scripts>").
bool EndsTagName(const unsigned char* data, std::size_t q, std::size_t end) {
  if (q >= end) return false;
  const unsigned char c = data[q];
  return IsClassifierSpace(c) || IsLineEnd(c) || c == '>' || c == '/';
}

// True when only white space follows q up to its line's end. A line's end past limit is
// not seen: the line goes on there with text, unless the text ends there (textEnds).
bool BlankToLineEnd(const unsigned char* data, std::size_t q, std::size_t limit, bool textEnds) {
  while (q < limit && IsClassifierSpace(data[q])) ++q;
  return q == limit ? textEnds : IsLineEnd(data[q]);
}

// The mark that starts a line of a prefix part at p: its open (">"), or its indent of
// spaces or a tab; 0 when the line does not start with it.
std::size_t PrefixLength(const TEmbeddedPart& part, const unsigned char* data, std::size_t p, std::size_t limit) {
  if (part.Indent == 0) return MarkerAt(data, p, limit, part.Open) ? part.Open.size() : 0;
  if (p < limit && data[p] == '\t') return 1;
  std::size_t q = p;
  while (q < limit && data[q] == ' ' && q - p < static_cast<std::size_t>(part.Indent)) ++q;
  return q - p == static_cast<std::size_t>(part.Indent) ? q - p : 0;
}

// A part's language named by a word ("ts", "scss", "c++"); a word cut at MaxValue names none.
std::optional<TLanguageId> NamedLanguage(std::string_view word) {
  if (word.empty() || word.size() > 32) return std::nullopt;
  return LanguageByWord(word);
}

}  // namespace

std::size_t TClassifier::OpenPart(const unsigned char* data, std::size_t p, std::size_t end) {
  const TPartRule* best = nullptr;
  for (const TPartRule& rule : rules_->Parts) {
    const TEmbeddedPart& part = *rule.Part;
    if (!MarkerAt(data, p, end, part.Open, part.Tag)) continue;
    if (part.Tag && !EndsTagName(data, p + part.Open.size(), end)) continue;
    if (best == nullptr || part.Open.size() > best->Part->Open.size()) best = &rule;
  }
  if (best == nullptr) return p;
  line_.Text = line_.Code = true;
  line_.Prefix = -1;
  if (best->Part->Tag) {
    unit_.Mode = TMode::cmTag;
    tag_ = TTag();
    tag_.Part = best;
  } else {
    EnterPart(PartRulesOf(best->Language.value_or(rules_->Host), best->Part, false));
  }
  return p + best->Part->Open.size();
}

std::size_t TClassifier::StepTag(const unsigned char* data, std::size_t p) {
  const unsigned char c = data[p];
  if (!IsClassifierSpace(c)) line_.Text = line_.Code = true;
  if (IsLineEnd(ByteBefore(data, p, lastByte_))) TagByte(' ');  // a line end between attributes
  if (TagByte(c)) OpenTagPart();
  return p + 1;
}

// One byte of the attributes; true at the element's closing ">".
bool TClassifier::TagByte(unsigned char c) {
  TTag& tag = tag_;
  const bool space = IsClassifierSpace(c);
  const auto append = [&tag](unsigned char b) {
    std::size_t& size = tag.Size[tag.Attribute];
    if (size < TTag::MaxValue) tag.Value[tag.Attribute][size] = static_cast<char>(Brix::AsciiLower(b));
    if (size <= TTag::MaxValue) ++size;  // one past the most: too long to name a language
  };
  const auto startName = [&tag](unsigned char b) {
    tag.Phase = TTag::tpName;
    tag.NameSize = 0;
    tag.Name[tag.NameSize++] = static_cast<char>(Brix::AsciiLower(b));
  };
  if (tag.Phase == TTag::tpValue) {
    if (tag.Quote != 0) {
      if (c == tag.Quote) {
        tag.Phase = TTag::tpSpace;
      } else {
        append(c);
      }
      return false;
    }
    if (!space && c != '>') {
      append(c);
      return false;
    }
    tag.Phase = TTag::tpSpace;
  }
  if (c == '>') return true;
  switch (tag.Phase) {
    case TTag::tpSpace:
      if (!space && c != '/') startName(c);
      break;
    case TTag::tpName:
      if (space) {
        tag.Phase = TTag::tpAfterName;
      } else if (c == '=') {
        tag.Phase = TTag::tpValueStart;
      } else if (tag.NameSize < sizeof tag.Name) {
        tag.Name[tag.NameSize++] = static_cast<char>(Brix::AsciiLower(c));
      } else {
        tag.NameSize = sizeof tag.Name + 1;  // longer than "lang" and "type"
      }
      break;
    case TTag::tpAfterName:
      if (c == '=') {
        tag.Phase = TTag::tpValueStart;
      } else if (!space) {
        startName(c);
      }
      break;
    case TTag::tpValueStart: {
      if (space) break;
      const std::string_view name =
          tag.NameSize <= sizeof tag.Name ? std::string_view(tag.Name, tag.NameSize) : std::string_view();
      tag.Attribute = name == "lang" ? TTag::taLang : name == "type" ? TTag::taType : TTag::taOther;
      tag.Has[tag.Attribute] = true;
      tag.Size[tag.Attribute] = 0;
      tag.Phase = TTag::tpValue;
      tag.Quote = c == '"' || c == '\'' ? c : 0;
      if (tag.Quote == 0) append(c);
      break;
    }
    case TTag::tpValue:
      break;
  }
  return false;
}

// At the opening element's ">": lang names the language, else type (the part's own types,
// then the word after its last "/": "text/css"), else the part's default; an attribute
// that names none gives the host's rules, a part without a default and without one none.
void TClassifier::OpenTagPart() {
  const TTag& tag = tag_;
  const TPartRule& rule = *tag.Part;
  // A value too long to name a language stands as one no language has.
  const auto value = [&tag](TTag::TAttribute a) {
    return tag.Size[a] <= TTag::MaxValue ? std::string_view(tag.Value[a], tag.Size[a]) : std::string_view("\n");
  };
  std::optional<TLanguageId> language = rule.Language;
  if (tag.Has[TTag::taLang] && !value(TTag::taLang).empty()) {
    language = NamedLanguage(value(TTag::taLang)).value_or(rules_->Host);
  } else if (tag.Has[TTag::taType] && !value(TTag::taType).empty()) {
    const std::string_view type = value(TTag::taType);
    const auto known =
        std::find_if(rule.Types.begin(), rule.Types.end(), [type](const auto& entry) { return entry.first == type; });
    language = known != rule.Types.end() ? std::optional<TLanguageId>(known->second)
                                         : NamedLanguage(type.substr(type.rfind('/') + 1));
    if (!language) language = rules_->Host;
  }
  unit_.Mode = TMode::cmCode;
  if (language) EnterPart(PartRulesOf(*language, rule.Part, false));
}

std::size_t TClassifier::ClosePart(const unsigned char* data, std::size_t p, std::size_t end) {
  const TEmbeddedPart& part = *rules_->Closing;
  const TMode mode = unit_.Mode;
  if (part.HiddenByStrings && (mode == TMode::cmString || mode == TMode::cmHeredoc)) return p;
  if (part.HiddenByBlockComments &&
      (mode == TMode::cmBlock || mode == TMode::cmColumn1Block || mode == TMode::cmIndented))
    return p;
  if (!MarkerAt(data, p, end, part.Close, part.Tag)) return p;
  if (part.Tag && !EndsTagName(data, p + part.Close.size(), end)) return p;
  LeavePart();
  line_.Text = line_.Code = true;
  line_.Prefix = -1;
  return p + part.Close.size();
}

bool TClassifier::LinePart(const unsigned char* data, std::size_t& p, std::size_t end, bool final) {
  // What decides stands within one lookahead, so that every piece size sees the same.
  const std::size_t limit = std::min(end, p + Lookahead - 1);
  const bool textEnds = final && limit == end;
  if (firstLine_) {
    firstLine_ = false;
    lineStartChecks_ = rules_->LineStartChecks;
    const TPartRule& front = rules_->Frontmatter;
    const std::string_view open = front.Part->Open;
    if (!MarkerAt(data, p, limit, open) || !BlankToLineEnd(data, p + open.size(), limit, textEnds) || !front.Language)
      return false;
    nextPart_ = &PartRulesOf(*front.Language, front.Part, false);
    line_.GoesOn = true;
    line_.Text = line_.Code = true;
    p += open.size();
    return true;
  }
  std::size_t q = p;
  while (q < limit && data[q] == ' ' && q - p < 3) ++q;
  if (!rules_->LineClose) return OpenLinePart(data, p, q, limit, textEnds);
  const TEmbeddedPart* part = rules_->Closing;
  std::size_t after = 0;
  if (part != nullptr && part->Prefix) {                                 // each line of the part starts with the prefix
    if (const std::size_t mark = PrefixLength(*part, data, p, limit)) {  // no text: ">" alone is a blank line
      p += mark;
      return true;
    }
    if (BlankToLineEnd(data, p, limit, textEnds)) return false;  // a blank line stays in it
    LeavePart();
    return LinePart(data, p, end, final);  // the line is the host's
  }
  if (part != nullptr && part->Lines) {  // its close at the line's first byte; the rest is the host's
    if (MarkerAt(data, p, limit, part->Close)) after = p + part->Close.size();
  } else if (part != nullptr) {  // a frontmatter's close: the whole line, not indented
    const std::string_view close = part->Close;
    if (MarkerAt(data, p, limit, close) && BlankToLineEnd(data, p + close.size(), limit, textEnds))
      after = p + close.size();
  } else {  // a closing fence: as many of the fence's character or more, then only white space
    std::size_t r = q;
    while (r < limit && data[r] == fenceChar_) ++r;
    if (r - q >= fenceLength_ && BlankToLineEnd(data, r, limit, textEnds)) after = r;
  }
  if (after == 0) return false;
  LeavePart();
  line_.Text = true;
  p = after;
  HostLineRest();
  return true;
}

// The rest of a line whose marker the host took: prose is comment, other hosts' text code.
void TClassifier::HostLineRest() {
  if (rules_->Prose) {
    unit_.Mode = TMode::cmLineComment;
  } else {
    line_.Code = true;
  }
}

// Outside parts, at a line's first byte p (q after up to three spaces): a line part's
// opening (a prefix part's line starts now, a lines part's with the next line), a fence;
// else in prose the line is comment.
bool TClassifier::OpenLinePart(const unsigned char* data, std::size_t& p, std::size_t q, std::size_t limit,
                               bool textEnds) {
  // Whether the line before was blank (or none): only then an indented block opens.
  const bool afterBlank = counts_.Lines == 0 || (counts_.Lines == linesSeen_ + 1 && counts_.Blanks == blanksSeen_ + 1);
  linesSeen_ = counts_.Lines;
  blanksSeen_ = counts_.Blanks;
  for (const TPartRule& rule : rules_->LineParts) {
    const TEmbeddedPart& part = *rule.Part;
    const std::size_t mark = part.Prefix                           ? PrefixLength(part, data, p, limit)
                             : MarkerAt(data, p, limit, part.Open) ? part.Open.size()
                                                                   : 0;
    if (mark == 0 || (part.Indent > 0 && !afterBlank)) continue;
    const TLanguageRules& inner = PartRulesOf(rule.Language.value_or(rules_->Host), &part, false);
    p += mark;
    if (part.Prefix) {
      EnterPart(inner);
    } else {
      line_.Text = true;
      nextPart_ = &inner;
      line_.GoesOn = true;
      HostLineRest();
    }
    return true;
  }
  if (OpenFence(data, q, limit, textEnds)) {
    p = q;
    return true;
  }
  if (!rules_->Prose) return false;
  unit_.Mode = TMode::cmLineComment;
  return true;
}

// An opening fence at q (after up to three spaces): as many of a fence's character as it
// has or more, then an info word naming the block's language; a backtick fence holds no
// backtick after its run. The block starts with the next line.
//   ```python   ~~~~ c++   ``` {.rust}   ```unknown (the host's rules)       fences
//   `` x    ``` a ` b                                                         none
bool TClassifier::OpenFence(const unsigned char* data, std::size_t q, std::size_t limit, bool textEnds) {
  if (q >= limit) return false;
  const unsigned char c = data[q];
  std::size_t length = 0;
  for (const std::string_view fence : rules_->Fences) {
    if (static_cast<unsigned char>(fence.front()) == c) length = fence.size();
  }
  if (length == 0) return false;
  std::size_t r = q;
  while (r < limit && data[r] == c) ++r;
  if (r - q < length || (r == limit && !textEnds)) return false;
  const std::size_t run = r - q;
  std::size_t lineEnd = r;
  while (lineEnd < limit && !IsLineEnd(data[lineEnd])) {
    if (c == '`' && data[lineEnd] == '`') return false;
    ++lineEnd;
  }
  std::size_t w = r;
  while (w < lineEnd && IsClassifierSpace(data[w])) ++w;
  if (w < lineEnd && data[w] == '{') ++w;
  if (w < lineEnd && data[w] == '.') ++w;
  std::size_t wordEnd = w;
  while (wordEnd < lineEnd && !IsClassifierSpace(data[wordEnd]) && data[wordEnd] != '{' && data[wordEnd] != '}' &&
         data[wordEnd] != ',')
    ++wordEnd;
  const bool cut = wordEnd == limit && !textEnds;  // the word may go on past what is seen
  const std::string_view word(reinterpret_cast<const char*>(data + w), wordEnd - w);
  const std::optional<TLanguageId> named = cut ? std::nullopt : NamedLanguage(word);
  nextPart_ = &PartRulesOf(named.value_or(rules_->Host), nullptr, true);
  fenceChar_ = c;
  fenceLength_ = run;
  line_.GoesOn = true;
  line_.Text = line_.Code = true;
  return true;
}

void TClassifier::EnterPart(const TLanguageRules& rules) {
  rules_ = &rules;
  // A marker past ASCII needs the scans that stop at such bytes; the inner rules may differ.
  skip_ = SkipScanFor(kernel_, rules_->HighStops);
  wholeLines_ = WholeLineScanFor(kernel_, rules_->HighStops);
  unit_ = TOpenUnit();
  interpolationDepth_ = 0;
  brackets_ = 0;
  heredocSize_ = 0;
  lineStartChecks_ = rules_->LineStartChecks;
}

// Whatever the inner language had open ends with its part; a docstring's lines so far are
// comments.
void TClassifier::LeavePart() {
  if (pendingDoc_ > 0) {
    counts_.Comments += pendingDoc_;
    pendingDoc_ = 0;
    ResolvePending(TLineClass::lcComment);
  }
  EnterPart(*outer_);
  line_.Continued = false;
  line_.EscapedEnd = false;
  line_.Recipe = false;
}

}  // namespace Nolvex
