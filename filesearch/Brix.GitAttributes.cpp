/*
 * Turns the text of an attributes file into lines of one compiled pattern and its assignments,
 * then answers look-ups by scanning those lines from the last to the first. The constructor cuts a
 * line into words, gives the pattern to a gitignore matcher and drops lines that could never
 * answer. A chain asks one list after another and stops at the first that answers; an explicit
 * "unspecified" is an answer too, so "!attr" in a deeper directory hides a parent's value.
 */
#include "filesearch/Brix.GitAttributes.h"

namespace Brix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Cuts the next word off the front of line: " a b" returns "a" and leaves " b". An empty result
// means that the line is used up. The word is a view into the file's text, so it must be copied to
// be kept.
std::string_view NextWord(std::string_view& line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view word = line.substr(start, end - start);
  line.remove_prefix(end);
  return word;
}

// A C-style quoted pattern at the line's start, unquoted; nullopt when it has no end.
std::optional<std::string> QuotedPattern(std::string_view& line) {
  std::string pattern;
  // Starts at 1 because the caller has already seen the opening quote at 0.
  for (std::size_t i = 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      line.remove_prefix(i + 1);
      return pattern;
    }
    if (c == '\\' && i + 1 < line.size()) {
      const char e = line[++i];
      // Any other escaped character stands for itself, so \" does not end the pattern.
      pattern.push_back(e == 't' ? '\t' : e == 'n' ? '\n' : e);
    } else {
      pattern.push_back(c);
    }
  }
  return std::nullopt;
}

}  // namespace

struct TGitAttributesList::TLine {
  TGitIgnoreList Pattern;  // one pattern: the gitignore matcher decides whether it matches
  std::vector<std::pair<std::string, TAttrValue>> Attributes;
};

TGitAttributesList::TGitAttributesList(std::string_view text, std::string baseDir) {
  // A UTF-8 byte order mark would otherwise become part of the first pattern.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line[0] == '#' || line.starts_with("[attr]")) continue;
    std::string pattern;
    if (line[0] == '"') {
      std::optional<std::string> quoted = QuotedPattern(line);
      if (!quoted) continue;
      pattern = std::move(*quoted);
      // Literal as written: the matcher would read these first bytes as a comment or a negation.
      if (!pattern.empty() && (pattern[0] == '#' || pattern[0] == '!')) pattern.insert(0, 1, '\\');
    } else {
      // Never empty here, as the leading blanks are gone and the line is not, so pattern[0] can be
      // read.
      pattern = std::string(NextWord(line));
      if (pattern[0] == '!') continue;  // negative patterns are not allowed in attributes
    }
    // Each line gets its own copy of baseDir, since the matcher resolves patterns containing "/"
    // against it.
    TLine parsed{TGitIgnoreList(pattern, baseDir), {}};
    for (std::string_view word = NextWord(line); !word.empty(); word = NextWord(line)) {
      TAttrValue value;
      if (word[0] == '-' || word[0] == '!') {
        value.State = word[0] == '-' ? TAttrState::asUnset : TAttrState::asUnspecified;
        word.remove_prefix(1);
      } else if (const std::size_t eq = word.find('='); eq != std::string_view::npos) {
        value.State = TAttrState::asValue;
        // Split at the first "=": "a=b=c" gives attribute "a" the value "b=c".
        value.Value = std::string(word.substr(eq + 1));
        word = word.substr(0, eq);
      } else {
        value.State = TAttrState::asSet;
      }
      // A lone "-" or "!", or a word such as "=x", leaves no name and assigns nothing.
      if (!word.empty()) parsed.Attributes.emplace_back(std::string(word), std::move(value));
    }
    // A pattern such as "/" compiles to an empty list and is dropped here.
    if (!parsed.Attributes.empty() && !parsed.Pattern.Empty()) lines_.push_back(std::move(parsed));
  }
}

// These are defined here because destroying or moving the vector needs the complete TLine.
TGitAttributesList::~TGitAttributesList() = default;
TGitAttributesList::TGitAttributesList(TGitAttributesList&&) noexcept = default;
TGitAttributesList& TGitAttributesList::operator=(TGitAttributesList&&) noexcept = default;

std::optional<TAttrValue> TGitAttributesList::Lookup(std::string_view path, std::string_view name) const {
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    // The last assignment on a line wins over earlier ones on it, as git reads a line.
    const TAttrValue* found = nullptr;
    for (const auto& [attribute, value] : line->Attributes) {
      if (attribute == name) found = &value;
    }
    // The name is compared first, so the matcher runs only for lines that assign this attribute.
    // Passing false for isDir means that a pattern like "docs/" never matches.
    if (found != nullptr && line->Pattern.Verdict(path, false).has_value()) return *found;
  }
  return std::nullopt;
}

// Ignores patterns and line order: true means only that some path might get such a value, while
// false rules it out for every path.
template <class TTest>
bool TGitAttributesList::AnyAssignment(std::string_view name, TTest test) const {
  for (const TLine& line : lines_) {
    for (const auto& [attribute, value] : line.Attributes) {
      if (attribute == name && test(value)) return true;
    }
  }
  return false;
}

bool TGitAttributesList::MaySayFalse(std::string_view name) const {
  return AnyAssignment(name, [](const TAttrValue& value) { return value.IsFalse(); });
}

bool TGitAttributesList::MayGiveValue(std::string_view name) const {
  return AnyAssignment(name, [](const TAttrValue& value) { return value.State == TAttrState::asValue; });
}

TGitAttributesChain::TGitAttributesChain(std::shared_ptr<const TGitAttributesChain> parent,
                                         std::shared_ptr<const TGitAttributesList> list)
    : parent_(std::move(parent)), list_(std::move(list)) {}

std::optional<TAttrValue> TGitAttributesChain::Lookup(const TGitAttributesList* top, const TGitAttributesChain* chain,
                                                      std::string_view path, std::string_view name) {
  if (top != nullptr) {
    if (std::optional<TAttrValue> value = top->Lookup(path, name)) return value;
  }
  for (const TGitAttributesChain* node = chain; node != nullptr; node = node->parent_.get()) {
    // A node without a list adds nothing, and the search goes on to its parent.
    if (!node->list_) continue;
    if (std::optional<TAttrValue> value = node->list_->Lookup(path, name)) return value;
  }
  return std::nullopt;
}

// Covers the chain's lists only; the list given to Lookup as top must be asked separately.
bool TGitAttributesChain::MaySayFalse(std::string_view name) const {
  for (const TGitAttributesChain* node = this; node != nullptr; node = node->parent_.get()) {
    if (node->list_ && node->list_->MaySayFalse(name)) return true;
  }
  return false;
}

}  // namespace Brix
