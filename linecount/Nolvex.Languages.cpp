#include "linecount/Nolvex.Languages.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "linecount/Nolvex.ContentRules.h"
#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

namespace {

#include "Nolvex.LanguageTable.inc"

// Its marker and string lists stay empty, so a caller can use it like a table entry without a
// special case.
constexpr TLanguageDef OtherDef = [] {
  TLanguageDef def;
  def.Name = "Other";
  return def;
}();

constexpr TLanguageDef BinaryDef = [] {
  TLanguageDef def;
  def.Name = "Binary";
  return def;
}();

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return Brix::AsciiLower(c); });
  return lower;
}

// A hashed map of key -> language, so that a lookup costs the same however large the
// table grows. The generator keeps extensions, file names and interpreters unique; mode-line
// keys mix names, aliases and extensions, and on a key two languages share the one added
// first wins: a name, then an alias (the generator keeps both unique), then an extension
// ("snippet" is YASnippet's alias before it is Vim Snippet's extension).
class TKeyIndex {
public:
  void Add(std::string_view key, TLanguageId id) { entries_.try_emplace(std::string(key), id); }
  std::optional<TLanguageId> Find(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }

private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, TLanguageId, THash, std::equal_to<>> entries_;
};

// A path rule: its components (lower case, "*" any run) and its language.
struct TPathRule {
  std::vector<std::string> Components;
  TLanguageId Language = 0;
};

struct TIndexes {
  TKeyIndex Extensions, FileNames, Interpreters, ModeNames;
  std::vector<TPathRule> Paths;
};

const TIndexes& Indexes() {
  static const TIndexes indexes = [] {
    TIndexes built;
    const auto table = LanguageTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const auto id = static_cast<TLanguageId>(i);
      const TLanguageDef& def = table[i];
      for (auto e : def.Extensions) built.Extensions.Add(e, id);
      for (auto f : def.FileNames) built.FileNames.Add(Lower(f), id);
      for (auto p : def.Interpreters) built.Interpreters.Add(p, id);
      built.ModeNames.Add(Lower(def.Name), id);
      for (auto p : def.Paths) built.Paths.push_back({Brix::SplitStr(Lower(p), "/"), id});
    }
    for (std::size_t i = 0; i < table.size(); ++i)
      for (auto a : table[i].Aliases) built.ModeNames.Add(a, static_cast<TLanguageId>(i));
    for (std::size_t i = 0; i < table.size(); ++i)
      for (auto e : table[i].Extensions) built.ModeNames.Add(e, static_cast<TLanguageId>(i));
    return built;
  }();
  return indexes;
}

// White space in a first line, as the classifier has it: a control byte is part of a word.
constexpr std::string_view Spaces = " \t\v\f";

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '+' || c == '#' || c == '.';
}

// The next white-space separated word of text, removed from it.
std::string_view NextWord(std::string_view& text) {
  text = Brix::Trim(text, Spaces);
  const std::string_view word = text.substr(0, text.find_first_of(Spaces));
  text.remove_prefix(word.size());
  return word;
}

// "python3.11" is tried as itself, then without its version: "python".
std::optional<TLanguageId> ByInterpreter(std::string_view program) {
  const std::string name = Lower(Platform::NamePart(program, "/"));
  if (auto id = Indexes().Interpreters.Find(name)) return id;
  const auto end = name.find_last_not_of("0123456789.");
  // Gives up when the name is all digits and dots, or has no version to drop and so was already
  // tried. For "python3.11" end is 5, and the first 6 characters are looked up.
  if (end == std::string::npos || end + 1 == name.size()) return std::nullopt;
  return Indexes().Interpreters.Find(std::string_view(name).substr(0, end + 1));
}

std::optional<TLanguageId> ByShebang(std::string_view line) {
  // The caller has checked for "#!". Blanks after it do no harm, since NextWord skips them.
  line.remove_prefix(2);
  std::string_view program = NextWord(line);
  if (Platform::NamePart(program, "/") == "env") {
    // env's options ("-S", "-i", "-u NAME") and NAME=VALUE settings come before the program.
    for (program = NextWord(line); !program.empty(); program = NextWord(line)) {
      if (program == "-u" || program == "-C" || program == "--unset" || program == "--chdir") {
        // These options take their value as a separate word, which would otherwise be taken for
        // the program. In the form "--chdir=DIR" the value is in the same word and is skipped with
        // it.
        NextWord(line);
      } else if (program.front() != '-' && program.find('=') == std::string_view::npos) {
        break;
      }
    }
  }
  return program.empty() ? std::nullopt : ByInterpreter(program);
}

std::optional<TLanguageId> ByModeName(std::string_view name) {
  name = Brix::Trim(name, Spaces);
  if (name.empty()) return std::nullopt;
  return Indexes().ModeNames.Find(Lower(name));
}

// "-*- mode: ruby; coding: utf-8 -*-" or "-*- ruby -*-".
std::optional<TLanguageId> ByEmacsMode(std::string_view line) {
  const auto open = line.find("-*-");
  if (open == std::string_view::npos) return std::nullopt;
  const auto close = line.find("-*-", open + 3);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view body = line.substr(open + 3, close - open - 3);
  if (body.find(':') == std::string_view::npos) return ByModeName(body);
  std::string_view rest = body;
  while (!rest.empty()) {
    const auto semi = rest.find(';');
    std::string_view item = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    const auto colon = item.find(':');
    if (colon != std::string_view::npos && Lower(Brix::Trim(item.substr(0, colon), Spaces)) == "mode")
      return ByModeName(item.substr(colon + 1));
  }
  return std::nullopt;
}

// "vim: set ft=yaml:", "vi: filetype=sh", "vim: syntax=python".
std::optional<TLanguageId> ByVimMode(std::string_view line) {
  for (std::string_view tag : {"vim:", "vi:", "ex:"}) {
    const auto at = line.find(tag);
    if (at == std::string_view::npos || (at > 0 && Spaces.find(line[at - 1]) == std::string_view::npos)) continue;
    std::string_view rest = line.substr(at + tag.size());
    for (std::string_view key : {"filetype=", "ft=", "syntax=", "syn="}) {
      const auto k = rest.find(key);
      if (k == std::string_view::npos || (k > 0 && IsNameChar(rest[k - 1]))) continue;
      std::string_view value = rest.substr(k + key.size());
      std::size_t end = 0;
      while (end < value.size() && IsNameChar(value[end])) ++end;
      return ByModeName(value.substr(0, end));
    }
  }
  return std::nullopt;
}

// A name component against a path rule's component, in which "*" stands for any run.
bool MatchesComponent(std::string_view pattern, std::string_view text) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == text;
  const std::string_view head = pattern.substr(0, star);
  if (!text.starts_with(head)) return false;
  pattern.remove_prefix(star + 1);
  text.remove_prefix(head.size());
  for (std::size_t at = 0; at <= text.size(); ++at)
    if (MatchesComponent(pattern, text.substr(at))) return true;
  return false;
}

// The language of the first path rule whose components are the path's last ones; the file
// name (lower case) is tried first, so most paths cost a comparison per rule.
std::optional<TLanguageId> ByPathRule(std::string_view path, std::string_view lowerName) {
  std::string lowerPath;
  for (const TPathRule& rule : Indexes().Paths) {
    if (!MatchesComponent(rule.Components.back(), lowerName)) continue;
    if (lowerPath.empty()) lowerPath = Lower(path);
    std::string_view rest = lowerPath;
    bool matches = true;
    for (auto part = rule.Components.rbegin(); matches && part != rule.Components.rend(); ++part) {
      const auto slash = rest.find_last_of("/\\");
      const std::string_view component = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
      matches = !component.empty() && MatchesComponent(*part, component) &&
                (slash != std::string_view::npos || part + 1 == rule.Components.rend());
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(0, slash);
    }
    if (matches) return rule.Language;
  }
  return std::nullopt;
}

}  // namespace

std::span<const TLanguageDef> LanguageTable() { return GeneratedLanguages; }

const TLanguageDef& LanguageDef(TLanguageId id) {
  if (id == BinaryLanguage) return BinaryDef;
  return id < std::size(GeneratedLanguages) ? GeneratedLanguages[id] : OtherDef;
}

std::string_view LanguageName(TLanguageId id) { return LanguageDef(id).Name; }

std::optional<TLanguageId> FindLanguage(std::string_view name) {
  const auto table = LanguageTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].Name == name) return static_cast<TLanguageId>(i);
  return std::nullopt;
}

std::optional<TLanguageId> LookUpLanguage(std::string_view nameOrAlias) {
  // Built on the first look-up only: a run that names no language never pays for it.
  static const TKeyIndex namesAndAliases = [] {
    TKeyIndex built;
    const auto table = LanguageTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
      built.Add(Lower(table[i].Name), static_cast<TLanguageId>(i));
      for (auto a : table[i].Aliases) built.Add(Lower(a), static_cast<TLanguageId>(i));
    }
    built.Add(Lower(LanguageName(OtherLanguage)), OtherLanguage);
    return built;
  }();
  return namesAndAliases.Find(Lower(nameOrAlias));
}

TNameLanguage LanguageByFileName(std::string_view path) {
  const std::string name = Lower(Platform::NamePart(path));
  const auto byName = Indexes().FileNames.Find(name);
  if (const TContentRuleSet* rules = ContentRulesOfFileName(name)) return {byName, rules};
  if (byName) return byName;
  if (auto id = ByPathRule(path, name)) return id;
  // Every extension from the longest: "x.d.ts" tries "d.ts", then "ts". A leading dot is
  // part of the name (".bashrc" has no extension).
  for (std::size_t dot = name.find('.', 1); dot != std::string::npos; dot = name.find('.', dot + 1)) {
    if (dot + 1 == name.size()) break;
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    const auto owner = Indexes().Extensions.Find(extension);
    if (const TContentRuleSet* rules = ContentRulesOfExtension(extension)) return {owner, rules};
    if (owner) return owner;
  }
  return {};
}

bool NameMayTakePathRule(std::string_view name) {
  if (Indexes().Paths.empty()) return false;
  const std::string lower = Lower(Platform::NamePart(name));
  for (const TPathRule& rule : Indexes().Paths)
    if (MatchesComponent(rule.Components.back(), lower)) return true;
  return false;
}

std::optional<TLanguageId> LanguageByFirstLine(std::string_view firstLine) {
  if (firstLine.starts_with("#!")) {
    // An unknown interpreter does not settle the matter, as the same line may still hold a mode
    // line.
    if (auto id = ByShebang(firstLine)) return id;
  }
  if (auto id = ByEmacsMode(firstLine)) return id;
  return ByVimMode(firstLine);
}

}  // namespace Nolvex
