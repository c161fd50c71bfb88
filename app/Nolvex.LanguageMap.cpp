#include "app/Nolvex.LanguageMap.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"

namespace Nolvex {

std::optional<TLanguageMapping> ParseLanguageMapping(std::string_view value) {
  const auto equals = value.rfind('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  // Other is what no rule gives: mapping to it would only hide a mistyped name.
  const auto language = LookUpLanguage(value.substr(equals + 1));
  if (!language || *language == OtherLanguage) return std::nullopt;
  return TLanguageMapping{std::string(value.substr(0, equals)), *language};
}

namespace {

// Lower case, with " " and "_" written as "-": the form two spellings of a name share.
std::string AttributeKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = c == ' ' || c == '_' ? '-' : Brix::AsciiLower(c);
  return key;
}

}  // namespace

std::optional<TLanguageId> LanguageByAttribute(std::string_view value) {
  std::optional<TLanguageId> language = LookUpLanguage(value);
  if (!language) {
    // Built at the first value that is no exact name: names first, then aliases, the
    // first spelling of a key keeping it.
    static const std::unordered_map<std::string, TLanguageId> keys = [] {
      std::unordered_map<std::string, TLanguageId> built;
      const auto table = LanguageTable();
      for (std::size_t i = 0; i < table.size(); ++i)
        built.emplace(AttributeKey(table[i].Name), static_cast<TLanguageId>(i));
      for (std::size_t i = 0; i < table.size(); ++i)
        for (const std::string_view alias : table[i].Aliases)
          built.emplace(AttributeKey(alias), static_cast<TLanguageId>(i));
      return built;
    }();
    if (const auto found = keys.find(AttributeKey(value)); found != keys.end()) language = found->second;
  }
  if (language == OtherLanguage) return std::nullopt;  // what no rule gives, as for --lang-map
  return language;
}

TLanguageMap::TLanguageMap(const Brix::TStringArray& mappings, const Brix::TStringArray& fileMasks) {
  AddRules(mappings);
  if (rules_.empty()) return;
  for (const std::string& mask : fileMasks) maskDirs_.push_back(Brix::GetDirPart(Brix::GetAbsolutePath(mask)));
  SortMaskDirs();
}

TLanguageMap::TLanguageMap(const Brix::TStringArray& mappings, std::string namePrefix,
                           const std::vector<std::string>& places)
    : namePrefix_(std::move(namePrefix)) {
  AddRules(mappings);
  if (rules_.empty()) return;
  maskDirs_ = places;  // the root's "" matches no name: a path from the root stays whole
  SortMaskDirs();
}

void TLanguageMap::AddRules(const Brix::TStringArray& mappings) {
  for (const std::string& value : mappings) {
    if (auto mapping = ParseLanguageMapping(value))
      rules_.push_back({Brix::TPathMask(mapping->Mask), mapping->Language});
  }
}

void TLanguageMap::SortMaskDirs() {
  std::sort(maskDirs_.begin(), maskDirs_.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void TLanguageMap::SetAttributes(std::shared_ptr<const Brix::TLanguageAttributes> attributes) {
  attributes_ = attributes && !attributes->Empty() ? std::move(attributes) : nullptr;
}

std::optional<TLanguageId> TLanguageMap::Find(std::string_view fullName) const {
  if (const auto ruled = FindByRule(fullName)) return ruled;
  if (!attributes_) return std::nullopt;
  const std::optional<std::string> value = attributes_->Lookup(fullName);
  return value ? LanguageByAttribute(*value) : std::nullopt;
}

std::optional<TLanguageId> TLanguageMap::FindByRule(std::string_view fullName) const {
  if (rules_.empty()) return std::nullopt;
  if (fullName.starts_with(namePrefix_)) fullName.remove_prefix(namePrefix_.size());
  std::string_view below = fullName;
  for (const std::string& dir : maskDirs_) {
    if (!dir.empty() && fullName.starts_with(dir) &&
        (fullName.size() == dir.size() || dir.back() == '/' || dir.back() == Platform::PathSeparator() ||
         fullName[dir.size()] == '/' || fullName[dir.size()] == Platform::PathSeparator())) {
      below = fullName.substr(dir.size());
      break;
    }
  }
  std::string path(below);
  std::replace(path.begin(), path.end(), Platform::PathSeparator(), '/');
  // A directory part may come without its separator ("/w" for "/w/*.c").
  const std::size_t start = path.find_first_not_of('/');
  path.erase(0, std::min(start, path.size()));
  if (path.starts_with("./")) path.erase(0, 2);
  const std::string_view name = Platform::NamePart(path, "/");
  for (const TRule& rule : rules_) {
    if (rule.Mask.Matches(name, path)) return rule.Language;
  }
  return std::nullopt;
}

}  // namespace Nolvex
