#include "linecount/Nolvex.LanguageRules.h"

#include <map>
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
// The stops of a block comment pair: its line ends, the first byte of its closing and of
// the other closings of its opening (and of its opening where it nests).
TStopSet BlockStops(const TLanguageDef& def, const TCommentPair& pair) {
  TStopSet set;
  AddLineEnds(set);
  AddFirst(set, pair.Close, def.CaseInsensitive);
  if (pair.Nested) AddFirst(set, pair.Open, def.CaseInsensitive);
  bool shared = false;
  for (const auto& other : def.BlockComments) {
    if (&other == &pair || other.Open != pair.Open) continue;
    AddFirst(set, other.Close, def.CaseInsensitive);
    shared = true;
  }
  if (shared) return set;  // a pair's first byte alone would hide the other closings
  // The "*" of "*/" stops the scan only before "/": comment text is full of lone ones.
  const std::string_view close = pair.Close;
  if (close.size() >= 2 && close[0] != CR && close[0] != LF &&
      !(def.CaseInsensitive &&
        (IsLetter(static_cast<unsigned char>(close[0])) || IsLetter(static_cast<unsigned char>(close[1])))) &&
      !(pair.Nested && pair.Open.front() == close.front())) {
    set.AddPair(static_cast<unsigned char>(close[0]), static_cast<unsigned char>(close[1]));
  }
  return set;
}

// The stops of a string form, and in code the bytes that may open it.
TStopSet StringStops(const TStringForm& form, TStopSet& code) {
  TStopSet set;
  AddLineEnds(set);
  switch (form.Raw) {
    case TRawKind::rkCpp: {
      // Code is full of capital R's; only the one before '"' may open a string (unless the R
      // stops code for something else too).
      const bool alone = !code.Has('R');
      code.Add('R');
      if (alone && !code.HasPair()) code.AddPair('R', '"');
      set.Add(')');
      break;
    }
    case TRawKind::rkHash:
      // r"..." and r#"..."#: the 'r' has already passed as code when the '"' or '#' comes.
      code.Add('"');
      code.Add('#');
      set.Add('"');
      break;
    case TRawKind::rkLua:
      code.Add('[');
      set.Add(']');
      break;
    case TRawKind::rkSwift:
      code.Add('#');
      set.Add('"');
      break;
    case TRawKind::rkQuotes:
      code.Add('"');
      set.Add('"');
      break;
    case TRawKind::rkNone:
      AddFirst(code, form.Open, false);
      AddFirst(set, form.Close, false);
      if (!form.Interpolation.empty()) AddFirst(set, form.Interpolation, false);
      if (form.Escape != '\0') set.Add(static_cast<unsigned char>(form.Escape));
      break;
  }
  return set;
}

// The parts' languages are named in the table; the generator checks that each exists.
std::optional<TLanguageId> PartLanguage(std::string_view name) {
  return name.empty() ? std::nullopt : FindLanguage(name);
}

const TLanguageDef& MarkupOf(const TLanguageDef& def) {
  if (def.Markup.empty()) return def;
  const auto markup = FindLanguage(def.Markup);
  return markup ? LanguageDef(*markup) : def;
}

}  // namespace

TLanguageRules::TLanguageRules(const TLanguageDef& def, TLanguageId host)
    : TLanguageRules(MarkupOf(def), nullptr, false) {
  const TLanguageDef& own = LanguageDef(host);
  Host = &Def == &own ? host : FindLanguage(Def.Name).value_or(host);
  std::vector<const TLanguageDef*> from = {&Def};
  if (&own != &Def) from.push_back(&own);
  for (const TLanguageDef* source : from) {
    for (const TEmbeddedPart& part : source->Embedded) {
      if (part.Frontmatter) {
        Frontmatter = {&part, PartLanguage(part.Language), {}};
        continue;
      }
      if (part.Lines || part.Prefix) {
        LineParts.push_back({&part, PartLanguage(part.Language), {}});
        continue;
      }
      TPartRule rule{&part, PartLanguage(part.Language), {}};
      for (const TAttributeType& type : part.Types) {
        if (const auto language = PartLanguage(type.Language)) rule.Types.emplace_back(type.Value, *language);
      }
      Parts.push_back(std::move(rule));
      AddFirst(Code, part.Open, part.Tag);
      for (const unsigned char c : {static_cast<unsigned char>(part.Open.front()),
                                    Brix::AsciiLower(static_cast<unsigned char>(part.Open.front()))}) {
        PartStart[c] = CodeSpecial[c] = true;
        BracketOnly[c] = false;
      }
    }
  }
  Fences = own.Fences;
  Prose = own.Prose;
  LinePartChecks = !Fences.empty() || !LineParts.empty() || Prose;
  LineStartChecks |= LinePartChecks;
  if (!Parts.empty()) {
    for (unsigned c = 1; c < 0x80; ++c) Tag.Add(static_cast<unsigned char>(c));
  }
}

TLanguageRules::TLanguageRules(const TLanguageDef& def, const TEmbeddedPart* part, bool fence) : Def(def) {
  for (TStopSet* set : {&Code, &LineComment, &LineEnds}) AddLineEnds(*set);
  for (auto m : def.LineComments) AddFirst(Code, m, def.CaseInsensitive);
  for (const auto& pair : def.BlockComments) {
    AddFirst(Code, pair.Open, def.CaseInsensitive);
    Blocks.push_back(BlockStops(def, pair));
    for (const auto& other : def.BlockComments) SharedOpens |= &other != &pair && other.Open == pair.Open;
  }
  LongBracketBlock = Blocks.size();
  if (!def.LongBracketComments.empty()) {
    TStopSet set;
    AddLineEnds(set);
    set.Add(']');
    Blocks.push_back(set);
    for (auto m : def.LongBracketComments) AddFirst(Code, m, def.CaseInsensitive);
  }
  for (const auto& form : def.Strings) {
    Strings.push_back(StringStops(form, Code));
    Docstrings |= form.Docstring;
  }
  if (def.LineCommentContinues) LineComment.Add('\\');

  // In code inside an interpolation the braces are counted to find its end.
  for (const auto& form : def.Strings) {
    if (form.Interpolation.empty()) continue;
    for (const unsigned char b : {'{', '}'}) {
      if (!Code.Has(b)) BracketOnly[b] = true;
      Code.Add(b);
    }
  }
  for (const auto& form : def.Heredocs) {
    Code.Add(static_cast<unsigned char>(form.Open.front()));
    CodeSpecial[static_cast<unsigned char>(form.Open.front())] = true;
  }
  EscapeHides = def.CodeEscape != '\0';
  CodeEscape = EscapeHides ? static_cast<unsigned char>(def.CodeEscape) : Docstrings || def.RecipeLines ? '\\' : 0;
  if (CodeEscape != 0) {
    Code.Add(CodeEscape);
    CodeSpecial[CodeEscape] = true;
  }
  if (Docstrings) {
    for (const char c : std::string_view("()[]{}")) {
      const auto b = static_cast<unsigned char>(c);
      BracketOnly[b] = !Code.Has(b);
      Code.Add(b);
    }
  }
  // Code characters stop the scan; a stop that is none goes through StepCode, which knows.
  RunsAreCode = def.CodeChars.empty();
  for (unsigned b = 0; b < 256; ++b) CodeText[b] = RunsAreCode;
  for (const char c : def.CodeChars) {
    const auto b = static_cast<unsigned char>(c);
    CodeText[b] = true;
    if (!Code.Has(b)) BracketOnly[b] = true;
    Code.Add(b);
  }
  for (unsigned b = 0; b < 256; ++b) BracketOnly[b] = BracketOnly[b] && CodeText[b];
  for (const TStopSet* set : {&Code, &LineComment, &LineEnds}) HighStops |= set->HasHigh();
  for (const auto& set : Blocks) HighStops |= set.HasHigh();
  for (const auto& set : Strings) HighStops |= set.HasHigh();
  LineStartChecks = !def.LineStartComments.empty() || !def.Column1Comments.empty() ||
                    !def.Column1BlockComments.empty() || def.RecipeLines || !def.EndMarkers.empty() ||
                    def.IndicatorColumn > 0 || !def.IndentedComments.empty() ||
                    // The whole-line pass counts lines of code text as code: there, they are not.
                    !RunsAreCode;
  if (fence || (part != nullptr && (part->Frontmatter || part->Lines || part->Prefix))) {
    Closing = part;
    LineClose = LineStartChecks = true;
  } else if (part != nullptr) {
    Closing = part;
    // Where the close is found, the scan stops at its first byte in every mode of the inner
    // language but those that hide it.
    std::vector<TStopSet*> sets = {&Code, &LineComment};
    if (!part->HiddenByBlockComments) {
      for (TStopSet& set : Blocks) sets.push_back(&set);
    }
    if (!part->HiddenByStrings) {
      for (TStopSet& set : Strings) sets.push_back(&set);
    }
    if (!part->HiddenByBlockComments && !part->HiddenByStrings) sets.push_back(&LineEnds);
    for (TStopSet* set : sets) AddFirst(*set, part->Close, part->Tag);
    for (const unsigned char c : {static_cast<unsigned char>(part->Close.front()),
                                  Brix::AsciiLower(static_cast<unsigned char>(part->Close.front()))}) {
      CloseStop[c] = CodeSpecial[c] = true;
      BracketOnly[c] = false;
    }
  }
}

const TLanguageRules& RulesOf(TLanguageId id) {
  static const TLanguageRules other(LanguageDef(OtherLanguage), OtherLanguage);
  if (id >= LanguageTable().size()) return other;
  struct TCache {
    std::vector<std::once_flag> Flags;
    std::vector<std::unique_ptr<TLanguageRules>> Rules;
  };
  static TCache cache{std::vector<std::once_flag>(LanguageTable().size()),
                      std::vector<std::unique_ptr<TLanguageRules>>(LanguageTable().size())};
  std::call_once(cache.Flags[id], [&] { cache.Rules[id] = std::make_unique<TLanguageRules>(LanguageTable()[id], id); });
  return *cache.Rules[id];
}

const TLanguageRules& PartRulesOf(TLanguageId id, const TEmbeddedPart* part, bool fence) {
  // Asked for once per part that opens, not per byte: a lock is cheap there.
  static std::mutex lock;
  static std::map<std::pair<TLanguageId, const TEmbeddedPart*>, std::unique_ptr<TLanguageRules>> cache;
  const std::scoped_lock hold(lock);
  std::unique_ptr<TLanguageRules>& rules = cache[{id, fence ? nullptr : part}];
  if (!rules) rules = std::make_unique<TLanguageRules>(LanguageDef(id), fence ? nullptr : part, fence);
  return *rules;
}

}  // namespace Nolvex
