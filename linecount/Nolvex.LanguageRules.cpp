#include "linecount/Nolvex.LanguageRules.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "util/Brix.Strings.h"

namespace Nolvex {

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

void AddLineEnds(TStopSet& set) {
  set.Add(CR);
  set.Add(LF);
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(unsigned char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The characters a C++ raw string delimiter may hold: any but space, "(", ")", "\" and
// control characters; at most 16.
bool IsRawDelimiterChar(unsigned char c) { return c > ' ' && c < 0x7F && c != '(' && c != ')' && c != '\\'; }
constexpr std::size_t MaxRawDelimiter = 16;
constexpr std::size_t MaxRawHashes = 32;

// The stops of a block comment pair: its line ends, the first byte of its closing (and of
// its opening where it nests).
TStopSet BlockStops(const TLanguageDef& def, const TCommentPair& pair) {
  TStopSet set;
  AddLineEnds(set);
  AddFirst(set, pair.Close, def.CaseInsensitive);
  if (def.NestedComments) AddFirst(set, pair.Open, def.CaseInsensitive);
  // The "*" of "*/" stops the scan only before "/": comment text is full of lone ones.
  const std::string_view close = pair.Close;
  if (close.size() >= 2 && close[0] != CR && close[0] != LF &&
      !(def.CaseInsensitive &&
        (IsLetter(static_cast<unsigned char>(close[0])) || IsLetter(static_cast<unsigned char>(close[1])))) &&
      !(def.NestedComments && pair.Open.front() == close.front())) {
    set.AddPair(static_cast<unsigned char>(close[0]), static_cast<unsigned char>(close[1]));
  }
  return set;
}

// The stops of a string form, and in code the bytes that may open it.
TStopSet StringStops(const TStringForm& form, TStopSet& code) {
  TStopSet set;
  AddLineEnds(set);
  switch (form.Raw) {
    case TRawKind::rkCpp:
      code.Add('R');
      set.Add(')');
      break;
    case TRawKind::rkHash:
      // r"..." and r#"..."#: the 'r' has already passed as code when the '"' or '#' comes.
      code.Add('"');
      code.Add('#');
      set.Add('"');
      break;
    case TRawKind::rkNone:
      AddFirst(code, form.Open, false);
      AddFirst(set, form.Close, false);
      if (form.Escape != '\0') set.Add(static_cast<unsigned char>(form.Escape));
      break;
  }
  return set;
}

// The length of a raw string's opening at p, 0 when there is none: R"delim( or, after
// an 'r' that passed as code, "  #"  ##".
std::size_t RawOpenLength(TRawKind raw, const unsigned char* data, std::size_t p, std::size_t end,
                          unsigned char before) {
  if (raw == TRawKind::rkCpp) {
    if (!MarkerAt(data, p, end, "R\"")) return 0;
    std::size_t q = p + 2;
    while (q < end && q - p - 2 < MaxRawDelimiter && IsRawDelimiterChar(data[q])) ++q;
    if (q >= end || data[q] != '(') return 0;
    return q + 1 - p;
  }
  if (before != 'r') return 0;
  std::size_t hashes = 0;
  while (p + hashes < end && data[p + hashes] == '#' && hashes <= MaxRawHashes) ++hashes;
  if (hashes > MaxRawHashes || p + hashes >= end || data[p + hashes] != '"') return 0;
  return hashes + 1;
}

// The longer of found and a candidate (a tie keeps found).
void Longest(TMarker& found, TClassifierMode mode, std::size_t index, std::size_t length) {
  if (length > found.Length) found = {mode, static_cast<std::uint8_t>(index), length};
}

}  // namespace

TLanguageRules::TLanguageRules(const TLanguageDef& def) : Def(def) {
  for (TStopSet* set : {&Code, &LineComment, &LineEnds}) AddLineEnds(*set);
  for (auto m : def.LineComments) AddFirst(Code, m, def.CaseInsensitive);
  for (const auto& pair : def.BlockComments) {
    AddFirst(Code, pair.Open, def.CaseInsensitive);
    Blocks.push_back(BlockStops(def, pair));
  }
  for (const auto& form : def.Strings) {
    Strings.push_back(StringStops(form, Code));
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

bool MarkerAt(const unsigned char* data, std::size_t p, std::size_t end, std::string_view marker,
              bool caseInsensitive) {
  if (end - p < marker.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i) {
    const unsigned char want = static_cast<unsigned char>(marker[i]);
    const unsigned char got = data[p + i];
    if (got != want && !(caseInsensitive && Brix::AsciiLower(got) == Brix::AsciiLower(want))) return false;
  }
  return true;
}

TMarker FindCodeMarker(const TLanguageRules& rules, const unsigned char* data, std::size_t p, std::size_t end,
                       unsigned char before) {
  const TLanguageDef& def = rules.Def;
  const bool ci = def.CaseInsensitive;
  TMarker found;
  const bool wordStart = IsClassifierSpace(before) || before == CR || before == LF || before == ';';
  if (!def.CommentAtWordStart || wordStart) {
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
    const std::size_t length = RawOpenLength(form.Raw, data, p, end, before);
    if (length > 0 && length >= found.Length) found = {TClassifierMode::cmString, static_cast<std::uint8_t>(i), length};
  }
  return found;
}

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

}  // namespace Nolvex
