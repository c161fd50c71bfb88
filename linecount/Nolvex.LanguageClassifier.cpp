#include "linecount/Nolvex.LanguageClassifier.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "util/Brix.Strings.h"

namespace Nolvex {

// What the classifier needs of one language, derived from its table entry once.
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

namespace {

constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;

void AddFirst(TStopSet& set, std::string_view marker, bool caseInsensitive) {
  const auto c = static_cast<unsigned char>(marker.front());
  set.Add(c);
  if (caseInsensitive) {
    set.Add(Brix::AsciiLower(c));
    if (c >= 'a' && c <= 'z') set.Add(static_cast<unsigned char>(c - 32));
  }
}

// True when marker stands at data[p, end).
bool Matches(const unsigned char* data, std::size_t p, std::size_t end, std::string_view marker,
             bool caseInsensitive = false) {
  if (end - p < marker.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i) {
    const unsigned char want = static_cast<unsigned char>(marker[i]);
    const unsigned char got = data[p + i];
    if (got != want && !(caseInsensitive && Brix::AsciiLower(got) == Brix::AsciiLower(want))) return false;
  }
  return true;
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(unsigned char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The characters a C++ raw string delimiter may hold: any but space, "(", ")", "\" and
// control characters; at most 16.
bool IsRawDelimiterChar(unsigned char c) { return c > ' ' && c < 0x7F && c != '(' && c != ')' && c != '\\'; }
constexpr std::size_t MaxRawDelimiter = 16;
constexpr std::size_t MaxRawHashes = 32;

}  // namespace

TLanguageRules::TLanguageRules(const TLanguageDef& def) : Def(def) {
  for (TStopSet* set : {&Code, &LineComment, &LineEnds}) {
    set->Add(CR);
    set->Add(LF);
  }
  for (auto m : def.LineComments) AddFirst(Code, m, def.CaseInsensitive);
  for (const auto& pair : def.BlockComments) {
    AddFirst(Code, pair.Open, def.CaseInsensitive);
    TStopSet& set = Blocks.emplace_back();
    set.Add(CR);
    set.Add(LF);
    AddFirst(set, pair.Close, def.CaseInsensitive);
    if (def.NestedComments) AddFirst(set, pair.Open, def.CaseInsensitive);
    // The "*" of "*/" stops the scan only before "/": comment text is full of lone ones.
    const std::string_view close = pair.Close;
    if (close.size() >= 2 && close[0] != CR && close[0] != LF &&
        !(def.CaseInsensitive && (IsLetter(static_cast<unsigned char>(close[0])) ||
                                  IsLetter(static_cast<unsigned char>(close[1])))) &&
        !(def.NestedComments && pair.Open.front() == close.front())) {
      set.AddPair(static_cast<unsigned char>(close[0]), static_cast<unsigned char>(close[1]));
    }
  }
  for (const auto& form : def.Strings) {
    TStopSet& set = Strings.emplace_back();
    set.Add(CR);
    set.Add(LF);
    switch (form.Raw) {
      case TRawKind::rkCpp:
        Code.Add('R');
        set.Add(')');
        break;
      case TRawKind::rkHash:
        // r"..." and r#"..."#: the 'r' has already passed as code when the '"' or '#' comes.
        Code.Add('"');
        Code.Add('#');
        set.Add('"');
        break;
      case TRawKind::rkNone:
        AddFirst(Code, form.Open, false);
        AddFirst(set, form.Close, false);
        if (form.Escape != '\0') set.Add(static_cast<unsigned char>(form.Escape));
        break;
    }
    Docstrings |= form.Docstring;
  }
  if (def.LineCommentContinues) LineComment.Add('\\');
  if (Docstrings) {
    for (const char c : std::string_view("()[]{}")) {
      const auto b = static_cast<unsigned char>(c);
      BracketOnly[b] = !Code.Has(b);
      Code.Add(b);
    }
  }
  LineStartChecks = !def.LineStartComments.empty() || !def.Column1Comments.empty() ||
                    !def.Column1BlockComments.empty();
}

namespace {

// The rules of each language, made on first use.
const TLanguageRules& RulesOf(TLanguageId id) {
  static const TLanguageRules other(LanguageDef(OtherLanguage));
  if (id >= LanguageTable().size()) return other;
  struct TCache {
    std::vector<std::once_flag> Flags;
    std::vector<std::unique_ptr<TLanguageRules>> Rules;
  };
  static TCache cache{std::vector<std::once_flag>(LanguageTable().size()),
                      std::vector<std::unique_ptr<TLanguageRules>>(LanguageTable().size())};
  std::call_once(cache.Flags[id], [&] { cache.Rules[id] = std::make_unique<TLanguageRules>(LanguageTable()[id]); });
  return *cache.Rules[id];
}

}  // namespace

TClassifier::TClassifier(TLanguageId language, TLineKernel kernel)
    : rules_(RulesOf(language)), skip_(SkipScanFor(kernel)), wholeLines_(WholeLineScanFor(kernel)) {}

const TStopSet& TClassifier::CurrentStops() const {
  switch (mode_) {
    case TMode::mCode: return rules_.Code;
    case TMode::mLineComment: return rules_.LineComment;
    case TMode::mBlock: return rules_.Blocks[active_];
    case TMode::mColumn1Block: return rules_.LineEnds;
    case TMode::mString: return rules_.Strings[active_];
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
  if (lineOpen_) EndAnyLine();
  if (pendingDoc_ > 0) {  // a docstring open at the end of the text
    counts_.Comments += pendingDoc_;
    pendingDoc_ = 0;
    ResolvePending(TLineClass::lcComment);
  }
  return counts_;
}

std::size_t TClassifier::Scan(const unsigned char* data, std::size_t p, std::size_t end, bool final) {
  while (p < end) {
    if (lineStart_ && rules_.LineStartChecks) {
      if (lastCr_ && data[p] == LF) {  // the LF of a CR LF: the next line has not begun yet
        lastCr_ = false;
        ++p;
        continue;
      }
      const std::size_t before = p;
      const bool ready = LineStart(data, p, end, final);
      if (p > before) {
        lineOpen_ = true;
        lastCr_ = false;
      }
      if (!ready || p == end) break;
    }
    bool text = false;
    const std::size_t stop = p + skip_(data + p, end - p, CurrentStops(), text);
    if (stop > p) {
      lineOpen_ = true;
      lastCr_ = false;
      // A white run after prefix letters matters too: r """ is no docstring.
      if (text || (prefix_ > 0 && mode_ == TMode::mCode)) MarkText(data, p, stop, text);
      p = stop;
      if (p == end) break;
    }
    const unsigned char c = data[p];
    if (c == CR || c == LF) {
      LineEnd(c);
      ++p;
      // A per-line record needs each line's own end: a run's count loses their order.
      if (!lastCr_ && classes_ == nullptr) SkipWholeLines(data, p, end);
      continue;
    }
    if (mode_ == TMode::mCode && rules_.BracketOnly[c]) {  // no marker: nothing to look ahead at
      lineOpen_ = true;
      lastCr_ = false;
      CodeByte(c);
      ++p;
      continue;
    }
    if (!final && end - p < Lookahead) break;  // the marker may go on in the next piece
    lineOpen_ = true;
    lastCr_ = false;
    switch (mode_) {
      case TMode::mCode: p = StepCode(data, p, end); break;
      case TMode::mLineComment:
        // Only a "\" stops here: it continues the comment when the line ends right after it.
        lineText_ = true;
        if (p + 1 < end && (data[p + 1] == CR || data[p + 1] == LF)) continued_ = true;
        ++p;
        break;
      case TMode::mBlock: p = StepBlock(data, p, end); break;
      case TMode::mColumn1Block: ++p; break;  // never reached: only line ends stop there
      case TMode::mString: p = StepString(data, p, end); break;
    }
  }
  if (p > 0) lastByte_ = data[p - 1];
  return p;
}

bool TClassifier::LineStart(const unsigned char* data, std::size_t& p, std::size_t end, bool final) {
  const TLanguageDef& def = rules_.Def;
  const bool ci = def.CaseInsensitive;
  if (mode_ != TMode::mCode && mode_ != TMode::mColumn1Block) {
    lineStart_ = false;
    return true;
  }
  if (!final && end - p < Lookahead) return false;
  const bool column1 = !lineOpen_;
  if (mode_ == TMode::mColumn1Block) {
    lineStart_ = false;
    const std::string_view close = def.Column1BlockComments[active_].Close;
    if (column1 && Matches(data, p, end, close, ci)) {
      // The rest of the closing line belongs to the comment too.
      mode_ = TMode::mLineComment;
      lineText_ = true;
      lineOpen_ = true;
      p += close.size();
    }
    return true;
  }
  if (column1) {
    for (std::size_t i = 0; i < def.Column1BlockComments.size(); ++i) {
      const std::string_view open = def.Column1BlockComments[i].Open;
      if (Matches(data, p, end, open, ci)) {
        mode_ = TMode::mColumn1Block;
        active_ = static_cast<std::uint8_t>(i);
        lineText_ = lineOpen_ = true;
        lineStart_ = false;
        p += open.size();
        return true;
      }
    }
    for (auto m : def.Column1Comments) {
      if (Matches(data, p, end, m, ci)) {
        mode_ = TMode::mLineComment;
        lineText_ = lineOpen_ = true;
        lineStart_ = false;
        p += m.size();
        return true;
      }
    }
  }
  if (def.LineStartComments.empty()) {
    lineStart_ = false;
    return true;
  }
  while (p < end && IsClassifierSpace(data[p])) {
    lineOpen_ = true;
    lastCr_ = false;
    ++p;
  }
  if (p == end) return true;  // still at the line's start; looked at again with the next bytes
  if (!final && end - p < Lookahead) return false;
  lineStart_ = false;
  for (auto m : def.LineStartComments) {
    // A marker that ends in a letter or digit is a word: "rem" does not start "remove".
    const std::size_t after = p + m.size();
    if (Matches(data, p, end, m, ci) && !(IsWordChar(static_cast<unsigned char>(m.back())) && after < end &&
                                          IsWordChar(data[after]))) {
      mode_ = TMode::mLineComment;
      lineText_ = lineOpen_ = true;
      lastCr_ = false;
      p += m.size();
      return true;
    }
  }
  return true;
}

void TClassifier::MarkText(const unsigned char* data, std::size_t from, std::size_t to, bool text) {
  lineText_ |= text;
  switch (mode_) {
    case TMode::mCode:
      if (!rules_.Docstrings || prefix_ < 0) {
        lineCode_ = true;
        return;
      }
      // Up to two letters directly before a quote may still be a docstring's prefix (r"").
      for (std::size_t i = from; i < to; ++i) {
        const unsigned char c = data[i];
        if (IsClassifierSpace(c)) {
          if (prefix_ > 0) prefix_ = -1;  // letters and then white space: a word
          continue;
        }
        lineCode_ = true;
        if (prefix_ < 0 || !IsLetter(c) || prefix_ >= 2) {
          prefix_ = -1;
          break;  // the line holds code: nothing more to learn from this run
        }
        ++prefix_;
      }
      return;
    case TMode::mString:
      if (!docstring_) lineCode_ = true;
      return;
    case TMode::mLineComment:
    case TMode::mBlock:
    case TMode::mColumn1Block: return;
  }
}

// The length of a raw string's opening at p (0 when there is none) and its closing
// delimiter: R"delim( ... )delim", or r#"..."# (the 'r' has passed as code already).
std::size_t TClassifier::MatchRawOpen(TRawKind raw, const unsigned char* data, std::size_t p, std::size_t end,
                                      unsigned char* close, std::size_t& closeSize) const {
  if (raw == TRawKind::rkCpp) {
    if (!Matches(data, p, end, "R\"")) return 0;
    std::size_t q = p + 2;
    while (q < end && q - p - 2 < MaxRawDelimiter && IsRawDelimiterChar(data[q])) ++q;
    if (q >= end || data[q] != '(') return 0;
    const std::size_t delimiter = q - p - 2;
    close[0] = ')';
    std::memcpy(close + 1, data + p + 2, delimiter);
    close[delimiter + 1] = '"';
    closeSize = delimiter + 2;
    return q + 1 - p;
  }
  if (ByteBefore(data, p) != 'r') return 0;
  std::size_t hashes = 0;
  while (p + hashes < end && data[p + hashes] == '#' && hashes <= MaxRawHashes) ++hashes;
  if (hashes > MaxRawHashes || p + hashes >= end || data[p + hashes] != '"') return 0;
  close[0] = '"';
  std::memset(close + 1, '#', hashes);
  closeSize = hashes + 1;
  return hashes + 1;
}

std::size_t TClassifier::StepCode(const unsigned char* data, std::size_t p, std::size_t end) {
  const TLanguageDef& def = rules_.Def;
  const bool ci = def.CaseInsensitive;
  enum class TFound { fNone, fLine, fBlock, fString };
  TFound found = TFound::fNone;
  std::size_t length = 0;
  std::size_t index = 0;
  auto consider = [&](TFound kind, std::size_t size, std::size_t i) {
    if (size > length) {
      found = kind;
      length = size;
      index = i;
    }
  };
  for (std::size_t i = 0; i < def.LineComments.size(); ++i) {
    if (Matches(data, p, end, def.LineComments[i], ci)) {
      if (def.CommentAtWordStart) {
        const unsigned char before = ByteBefore(data, p);
        if (!(IsClassifierSpace(before) || before == CR || before == LF || before == ';')) continue;
      }
      consider(TFound::fLine, def.LineComments[i].size(), i);
    }
  }
  for (std::size_t i = 0; i < def.BlockComments.size(); ++i) {
    if (Matches(data, p, end, def.BlockComments[i].Open, ci)) consider(TFound::fBlock, def.BlockComments[i].Open.size(), i);
  }
  std::size_t rawClose = 0;
  unsigned char close[Lookahead];
  for (std::size_t i = 0; i < def.Strings.size(); ++i) {
    const TStringForm& form = def.Strings[i];
    if (form.Raw == TRawKind::rkNone) {
      if (Matches(data, p, end, form.Open)) consider(TFound::fString, form.Open.size(), i);
      continue;
    }
    unsigned char formClose[Lookahead];
    std::size_t formCloseSize = 0;
    const std::size_t size = MatchRawOpen(form.Raw, data, p, end, formClose, formCloseSize);
    // A raw form wins a tie: r"" is raw although '"' alone opens a plain string too.
    if (size > 0 && size >= length) {
      found = TFound::fString;
      length = size;
      index = i;
      std::memcpy(close, formClose, formCloseSize);
      rawClose = formCloseSize;
    }
  }
  switch (found) {
    case TFound::fNone:
      CodeByte(data[p]);
      return p + 1;
    case TFound::fLine:
      mode_ = TMode::mLineComment;
      lineText_ = true;
      return p + length;
    case TFound::fBlock:
      mode_ = TMode::mBlock;
      active_ = static_cast<std::uint8_t>(index);
      depth_ = 1;
      lineText_ = true;
      return p + length;
    case TFound::fString: break;
  }
  const TStringForm& form = def.Strings[index];
  mode_ = TMode::mString;
  active_ = static_cast<std::uint8_t>(index);
  lineText_ = true;
  if (form.Raw != TRawKind::rkNone) {
    std::memcpy(close_, close, rawClose);
    closeSize_ = rawClose;
  }
  if (form.Docstring && prefix_ >= 0 && brackets_ == 0) {
    docstring_ = true;
    docClosed_ = false;  // a second docstring on the line continues the first
    lineCode_ = false;   // prefix letters belong to it
  } else {
    docstring_ = false;
    lineCode_ = true;
    prefix_ = -1;
  }
  return p + length;
}

void TClassifier::CodeByte(unsigned char c) {
  if (rules_.Docstrings) {
    if (c == '(' || c == '[' || c == '{') ++brackets_;
    if ((c == ')' || c == ']' || c == '}') && brackets_ > 0) --brackets_;
  }
  if (!IsClassifierSpace(c)) {
    lineText_ = lineCode_ = true;
    prefix_ = -1;
  }
}

std::size_t TClassifier::StepBlock(const unsigned char* data, std::size_t p, std::size_t end) {
  const TCommentPair& pair = rules_.Def.BlockComments[active_];
  const bool ci = rules_.Def.CaseInsensitive;
  lineText_ = true;
  if (Matches(data, p, end, pair.Close, ci)) {
    if (--depth_ == 0) mode_ = TMode::mCode;
    return p + pair.Close.size();
  }
  if (rules_.Def.NestedComments && Matches(data, p, end, pair.Open, ci)) {
    ++depth_;
    return p + pair.Open.size();
  }
  return p + 1;
}

std::size_t TClassifier::StepString(const unsigned char* data, std::size_t p, std::size_t end) {
  const TStringForm& form = rules_.Def.Strings[active_];
  lineText_ = true;
  if (!docstring_) lineCode_ = true;
  const auto escape = static_cast<unsigned char>(form.Escape);
  // An escape that is also the closing quote escapes only itself: "" in a verbatim string.
  const bool doubled = escape == static_cast<unsigned char>(form.Close.front());
  if (form.Raw == TRawKind::rkNone && escape != '\0' && data[p] == escape &&
      (!doubled || (p + 1 < end && data[p + 1] == escape))) {
    if (p + 1 >= end) return p + 1;
    if (data[p + 1] == CR || data[p + 1] == LF) {
      escapedEnd_ = true;
      return p + 1;
    }
    return p + 2;
  }
  const bool closes = form.Raw == TRawKind::rkNone
                          ? Matches(data, p, end, form.Close)
                          : Matches(data, p, end, std::string_view(reinterpret_cast<const char*>(close_), closeSize_));
  if (!closes) return p + 1;
  mode_ = TMode::mCode;
  if (docstring_) {
    docstring_ = false;
    docClosed_ = true;
  }
  return p + (form.Raw == TRawKind::rkNone ? form.Close.size() : closeSize_);
}

// At a line's start, the lines ahead that hold nothing the state machine stops at but
// their LF are alike: each is blank or, by the mode, code, comment or docstring text. They
// are counted in one pass: most lines of most sources are such lines.
void TClassifier::SkipWholeLines(const unsigned char* data, std::size_t& p, std::size_t end) {
  if (rules_.LineStartChecks || mode_ == TMode::mLineComment || mode_ == TMode::mColumn1Block) return;
  if (mode_ == TMode::mString && !rules_.Def.Strings[active_].MultiLine) return;
  TWholeLines lines;
  const std::size_t start = p + wholeLines_(data + p, end - p, CurrentStops(), skip_, lines);
  if (start == p) return;
  counts_.Lines += lines.Text + lines.Blank;
  counts_.Blanks += lines.Blank;
  if (mode_ == TMode::mBlock) {
    counts_.Comments += lines.Text;
  } else if (mode_ == TMode::mString && docstring_) {
    pendingDoc_ += lines.Text;
  } else {
    counts_.Code += lines.Text;
  }
  p = start;
}

void TClassifier::LineEnd(unsigned char c) {
  if (c == LF && lastCr_) {  // the LF of a CR LF
    lastCr_ = false;
    return;
  }
  EndAnyLine();
  lastCr_ = c == CR;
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

template <bool Recording>
void TClassifier::EndLine() {
  ++counts_.Lines;
  if (mode_ == TMode::mString && docstring_) {
    if (lineText_) {
      ++pendingDoc_;
      if constexpr (Recording) classes_->push_back(TLineClass::lcPending);
    } else {
      ++counts_.Blanks;
      if constexpr (Recording) classes_->push_back(TLineClass::lcBlank);
    }
  } else if (docClosed_) {
    // The docstring's lines are code after all when code follows it on its last line.
    (lineCode_ ? counts_.Code : counts_.Comments) += pendingDoc_ + 1;
    pendingDoc_ = 0;
    docClosed_ = false;
    if constexpr (Recording) {
      ResolvePending(lineCode_ ? TLineClass::lcCode : TLineClass::lcComment);
      classes_->push_back(lineCode_ ? TLineClass::lcCode : TLineClass::lcComment);
    }
  } else if (!lineText_) {
    ++counts_.Blanks;
    if constexpr (Recording) classes_->push_back(TLineClass::lcBlank);
  } else if (lineCode_) {
    ++counts_.Code;
    if constexpr (Recording) classes_->push_back(TLineClass::lcCode);
  } else {
    ++counts_.Comments;
    if constexpr (Recording) classes_->push_back(TLineClass::lcComment);
  }
  if (mode_ == TMode::mLineComment && !continued_) mode_ = TMode::mCode;
  if (mode_ == TMode::mString && !rules_.Def.Strings[active_].MultiLine && !escapedEnd_) {
    mode_ = TMode::mCode;  // an unterminated one-line string ends with its line
    if (docstring_) {
      counts_.Comments += pendingDoc_;
      pendingDoc_ = 0;
      docstring_ = false;
      if constexpr (Recording) ResolvePending(TLineClass::lcComment);
    }
  }
  continued_ = false;
  escapedEnd_ = false;
  lineText_ = lineCode_ = lineOpen_ = false;
  prefix_ = 0;
  lineStart_ = true;
}

void TClassifier::ResolvePending(TLineClass lineClass) {
  if (classes_ == nullptr) return;
  for (TLineClass& entry : *classes_) {
    if (entry == TLineClass::lcPending) entry = lineClass;
  }
}

}  // namespace Nolvex
