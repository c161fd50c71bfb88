#include "linecount/Nolvex.LanguageClassifier.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Nolvex {

namespace {
constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;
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
  if (line_.Open) EndLine();
  if (pendingDoc_ > 0) {  // a docstring open at the end of the text
    counts_.Comments += pendingDoc_;
    pendingDoc_ = 0;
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
      if (!line_.AfterCr) SkipWholeLines(data, p, end);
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
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (line_.Prefix < 0 || !letter || line_.Prefix >= 2) {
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

// The column-1 half: only where the line's first byte is still to come.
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
  const TMarker marker = FindCodeMarker(rules_, data, p, end, ByteBefore(data, p));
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

std::size_t TClassifier::Enter(const TMarker& marker, const unsigned char* data, std::size_t p) {
  line_.Text = true;
  unit_.Mode = marker.Mode;
  unit_.Active = marker.Index;
  if (marker.Mode == TMode::cmBlock) unit_.Depth = 1;
  if (marker.Mode == TMode::cmString) EnterString(marker, data + p);
  return p + marker.Length;
}

void TClassifier::EnterString(const TMarker& marker, const unsigned char* open) {
  const TStringForm& form = rules_.Def.Strings[marker.Index];
  if (form.Raw != TRawKind::rkNone) unit_.CloseSize = RawClose(form.Raw, open, marker.Length, unit_.Close);
  if (form.Docstring && line_.Prefix >= 0 && brackets_ == 0) {
    unit_.Docstring = true;
    line_.DocClosed = false;  // a second docstring on the line continues the first
    line_.Code = false;       // prefix letters belong to it
  } else {
    unit_.Docstring = false;
    line_.Code = true;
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
  EndLine();
  line_.AfterCr = c == CR;
}

// Counts the line, ends what ends with it and starts the next one.
void TClassifier::EndLine() {
  CountLine();
  if (unit_.Mode == TMode::cmLineComment && !line_.Continued) unit_.Mode = TMode::cmCode;
  if (unit_.Mode == TMode::cmString && !rules_.Def.Strings[unit_.Active].MultiLine && !line_.EscapedEnd) {
    unit_.Mode = TMode::cmCode;  // an unterminated one-line string ends with its line
    if (unit_.Docstring) {
      counts_.Comments += pendingDoc_;
      pendingDoc_ = 0;
      unit_.Docstring = false;
    }
  }
  line_ = TLineState();
}

void TClassifier::CountLine() {
  ++counts_.Lines;
  if (unit_.Mode == TMode::cmString && unit_.Docstring) {
    if (line_.Text) {
      ++pendingDoc_;
    } else {
      ++counts_.Blanks;
    }
  } else if (line_.DocClosed) {
    // The docstring's lines are code after all when code follows it on its last line.
    (line_.Code ? counts_.Code : counts_.Comments) += pendingDoc_ + 1;
    pendingDoc_ = 0;
  } else if (!line_.Text) {
    ++counts_.Blanks;
  } else if (line_.Code) {
    ++counts_.Code;
  } else {
    ++counts_.Comments;
  }
}

}  // namespace Nolvex
