#include "filesearch/Brix.GitIgnore.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>

namespace Brix {

namespace {

// tkFork consumes nothing: it goes on both to the next token and to SkipTo.
enum class TTokenKind : std::uint8_t { tkByte, tkAny, tkSet, tkStar, tkStarStar, tkFork };

struct TToken {
  TTokenKind Kind = TTokenKind::tkByte;
  unsigned char Byte = 0;
  std::uint32_t SetIndex = 0;  // tkSet: into TGlob::Sets
  std::uint32_t SkipTo = 0;    // tkFork before the "**" of "**/": the state after that "/"
};

// A compiled wildmatch glob (WM_PATHNAME): states 0..Tokens.size(), state i = the first i
// tokens matched. Epsilon moves only go forward, so one ascending pass closes a state set.
struct TGlob {
  std::vector<TToken> Tokens;
  std::vector<std::bitset<256>> Sets;
  bool Dead = false;  // malformed: matches nothing, as wildmatch aborts

  bool Matches(std::string_view text) const;
};

// ASCII classes as git's sane ctype has them (bytes from 0x80 are in none).
bool InNamedClass(std::string_view name, unsigned c, bool& known) {
  known = true;
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const bool digit = c >= '0' && c <= '9';
  const bool print = c >= 0x20 && c <= 0x7e;
  const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
  if (name == "alnum") return alpha || digit;
  if (name == "alpha") return alpha;
  if (name == "blank") return c == ' ' || c == '\t';
  if (name == "cntrl") return c < 0x20 || c == 0x7f;
  if (name == "digit") return digit;
  if (name == "graph") return print && c != ' ';
  if (name == "lower") return c >= 'a' && c <= 'z';
  if (name == "print") return print;
  if (name == "punct") return print && c != ' ' && !alpha && !digit;
  if (name == "space") return space;
  if (name == "upper") return c >= 'A' && c <= 'Z';
  if (name == "xdigit") return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  known = false;
  return false;
}

// Parses the set starting after "[" at p[i]; i ends on its "]". False when malformed.
bool ParseSet(std::string_view p, std::size_t& i, std::bitset<256>& set, bool& negated) {
  const auto at = [&p](std::size_t k) -> unsigned { return k < p.size() ? static_cast<unsigned char>(p[k]) : 0U; };
  unsigned ch = at(i);
  if (ch == '^') ch = '!';
  negated = ch == '!';
  if (negated) ch = at(++i);
  unsigned prev = 0;
  do {
    if (ch == 0) return false;
    if (ch == '\\') {
      ch = at(++i);
      if (ch == 0) return false;
      set.set(ch);
    } else if (ch == '-' && prev != 0 && at(i + 1) != 0 && at(i + 1) != ']') {
      ch = at(++i);
      if (ch == '\\') {
        ch = at(++i);
        if (ch == 0) return false;
      }
      for (unsigned c = prev; c <= ch; ++c) set.set(c);
      ch = 0;  // a range never starts another one
    } else if (ch == '[' && at(i + 1) == ':') {
      const std::size_t start = i + 2;
      std::size_t end = start;
      while (at(end) != 0 && at(end) != ']') ++end;
      if (at(end) == 0) return false;
      if (end < start + 1 || at(end - 1) != ':') {
        set.set('[');  // no ":]": the "[" is a member and the scan goes on after it
        ch = '[';
        prev = ch;
        ch = at(++i);
        if (ch == ']') break;
        continue;
      }
      const std::string_view name = p.substr(start, end - 1 - start);
      bool known = true;
      for (unsigned c = 0; c < 256 && known; ++c) {
        if (InNamedClass(name, c, known)) set.set(c);
      }
      if (!known) return false;
      i = end;
      ch = 0;
    } else {
      set.set(ch);
    }
    prev = ch;
    ch = at(++i);
  } while (ch != ']');
  return true;
}

TGlob CompileGlob(std::string_view p) {
  TGlob glob;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    TToken token;
    if (c == '*') {
      const std::size_t first = i;
      while (i + 1 < p.size() && p[i + 1] == '*') ++i;
      const bool twoOrMore = i > first;
      const bool atStart = first == 0 || p[first - 1] == '/';
      const std::string_view rest = p.substr(i + 1);
      const bool slashNext = rest.empty() || rest[0] == '/' || rest.starts_with("\\/");
      token.Kind = twoOrMore && atStart && slashNext ? TTokenKind::tkStarStar : TTokenKind::tkStar;
      // "**/" may also stand for no directory at all, but only where it starts: a fork
      // past the "**" and its "/".
      if (token.Kind == TTokenKind::tkStarStar && !rest.empty() && rest[0] == '/') {
        TToken fork;
        fork.Kind = TTokenKind::tkFork;
        fork.SkipTo = static_cast<std::uint32_t>(glob.Tokens.size() + 3);
        glob.Tokens.push_back(fork);
      }
    } else if (c == '?') {
      token.Kind = TTokenKind::tkAny;
    } else if (c == '[') {
      std::bitset<256> set;
      bool negated = false;
      ++i;
      if (!ParseSet(p, i, set, negated)) {
        glob.Dead = true;
        return glob;
      }
      if (negated) set.flip();
      set.reset('/');  // a set never matches the separator
      token.Kind = TTokenKind::tkSet;
      token.SetIndex = static_cast<std::uint32_t>(glob.Sets.size());
      glob.Sets.push_back(set);
    } else if (c == '\\') {
      if (++i >= p.size()) {
        glob.Dead = true;
        return glob;
      }
      token.Byte = static_cast<unsigned char>(p[i]);
    } else {
      token.Byte = static_cast<unsigned char>(c);
    }
    glob.Tokens.push_back(token);
  }
  return glob;
}

// A state set of the automaton, 64 states to a word. Patterns of up to 128 states (all
// but freak ones) keep it on the stack: a match allocates nothing then.
class TStateSet {
public:
  explicit TStateSet(std::size_t states) : count_((states + 63) / 64) {
    if (count_ > InlineWords) heap_.resize(count_);
    words_ = count_ > InlineWords ? heap_.data() : inline_.data();
  }
  TStateSet(const TStateSet&) = delete;
  TStateSet& operator=(const TStateSet&) = delete;
  void Set(std::size_t i) { words_[i / 64] |= std::uint64_t{1} << (i % 64); }
  bool Has(std::size_t i) const { return (words_[i / 64] >> (i % 64)) & 1U; }
  bool Any() const {
    return std::any_of(words_, words_ + count_, [](std::uint64_t w) { return w != 0; });
  }
  void Clear() { std::fill(words_, words_ + count_, 0); }

private:
  static constexpr std::size_t InlineWords = 2;
  std::array<std::uint64_t, InlineWords> inline_{};
  std::vector<std::uint64_t> heap_;
  std::size_t count_;
  std::uint64_t* words_;
};

bool TGlob::Matches(std::string_view text) const {
  if (Dead) return false;
  const std::size_t m = Tokens.size();
  TStateSet first(m + 1);
  TStateSet second(m + 1);
  TStateSet* current = &first;
  TStateSet* next = &second;
  const auto close = [this, m](TStateSet& s) {
    for (std::size_t k = 0; k < m; ++k) {
      if (!s.Has(k)) continue;
      const TToken& t = Tokens[k];
      if (t.Kind == TTokenKind::tkStar || t.Kind == TTokenKind::tkStarStar || t.Kind == TTokenKind::tkFork)
        s.Set(k + 1);
      if (t.Kind == TTokenKind::tkFork) s.Set(t.SkipTo);
    }
  };
  current->Set(0);
  close(*current);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    next->Clear();
    for (std::size_t k = 0; k < m; ++k) {
      if (!current->Has(k)) continue;
      const TToken& t = Tokens[k];
      switch (t.Kind) {
        case TTokenKind::tkByte:
          if (c == t.Byte) next->Set(k + 1);
          break;
        case TTokenKind::tkAny:
          if (c != '/') next->Set(k + 1);
          break;
        case TTokenKind::tkSet:
          if (Sets[t.SetIndex].test(c)) next->Set(k + 1);
          break;
        case TTokenKind::tkStar:
          if (c != '/') next->Set(k);
          break;
        case TTokenKind::tkStarStar:
          next->Set(k);
          break;
        case TTokenKind::tkFork:
          break;
      }
    }
    if (!next->Any()) return false;
    close(*next);
    std::swap(current, next);
  }
  return current->Has(m);
}

constexpr std::string_view WildcardChars = "*?[\\";

// The line with its unescaped trailing spaces removed (git's trim_trailing_spaces).
std::string_view TrimTrailingSpaces(std::string_view line) {
  std::size_t lastSpace = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ' ') {
      if (lastSpace == std::string_view::npos) lastSpace = i;
    } else if (line[i] == '\\') {
      if (++i >= line.size()) return line;
      lastSpace = std::string_view::npos;
    } else {
      lastSpace = std::string_view::npos;
    }
  }
  return lastSpace == std::string_view::npos ? line : line.substr(0, lastSpace);
}

}  // namespace

struct TGitIgnoreList::TPattern {
  bool Negative = false;
  bool DirOnly = false;
  bool BaseName = false;   // no "/" inside: matched against the last path component
  bool EndsWith = false;   // "*literal" as a base name: a suffix comparison
  std::string Text;        // without "!", the trailing "/" and (path patterns) the leading "/"
  std::size_t Prefix = 0;  // leading bytes without a wildcard: compared directly
  TGlob Rest;              // the glob after Prefix (BaseName: the whole text)

  // name: the last component of path.
  bool Matches(std::string_view path, std::string_view name, std::string_view baseDir) const;
};

bool TGitIgnoreList::TPattern::Matches(std::string_view path, std::string_view name, std::string_view baseDir) const {
  if (BaseName) {
    if (Prefix == Text.size()) return name == Text;
    if (EndsWith) return name.size() + 1 >= Text.size() && name.ends_with(std::string_view(Text).substr(1));
    return Rest.Matches(name);
  }
  // A path pattern holds below its file's directory only.
  if (!baseDir.empty()) {
    if (path.size() <= baseDir.size() || !path.starts_with(baseDir) || path[baseDir.size()] != '/') return false;
    path.remove_prefix(baseDir.size() + 1);
  }
  if (Prefix > path.size() || path.substr(0, Prefix) != std::string_view(Text).substr(0, Prefix)) return false;
  path.remove_prefix(Prefix);
  if (Prefix == Text.size()) return path.empty();
  return Rest.Matches(path);
}

TGitIgnoreList::TGitIgnoreList(std::string_view text, std::string baseDir) : baseDir_(std::move(baseDir)) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    if (line.back() == '\r') line.remove_suffix(1);
    line = TrimTrailingSpaces(line);
    TPattern pattern;
    if (!line.empty() && line[0] == '!') {
      pattern.Negative = true;
      line.remove_prefix(1);
    }
    if (!line.empty() && line.back() == '/') {
      pattern.DirOnly = true;
      line.remove_suffix(1);
    }
    if (line.empty()) continue;  // matches no name
    pattern.BaseName = line.find('/') == std::string_view::npos;
    if (!pattern.BaseName && line[0] == '/') line.remove_prefix(1);
    pattern.Text = std::string(line);
    pattern.Prefix = std::min(line.find_first_of(WildcardChars), line.size());
    if (pattern.BaseName) {
      pattern.EndsWith =
          line.size() > 1 && line[0] == '*' && line.find_first_of(WildcardChars, 1) == std::string_view::npos;
      pattern.Rest = CompileGlob(line);
    } else {
      // As git does: the glob starts after the literal prefix, so a "**" right after it
      // counts as standing at the start.
      pattern.Rest = CompileGlob(line.substr(pattern.Prefix));
    }
    patterns_.push_back(std::move(pattern));
  }
}

TGitIgnoreList::~TGitIgnoreList() = default;
TGitIgnoreList::TGitIgnoreList(TGitIgnoreList&&) noexcept = default;
TGitIgnoreList& TGitIgnoreList::operator=(TGitIgnoreList&&) noexcept = default;

std::optional<bool> TGitIgnoreList::Verdict(std::string_view path, bool isDir) const {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (auto it = patterns_.rbegin(); it != patterns_.rend(); ++it) {
    if (it->DirOnly && !isDir) continue;
    if (it->Matches(path, name, baseDir_)) return !it->Negative;
  }
  return std::nullopt;
}

bool TGitIgnoreList::Empty() const { return patterns_.empty(); }

TGitIgnoreChain::TGitIgnoreChain(std::shared_ptr<const TGitIgnoreChain> parent,
                                 std::shared_ptr<const TGitIgnoreList> list)
    : parent_(std::move(parent)), list_(std::move(list)) {}

bool TGitIgnoreChain::IsIgnored(std::string_view path, bool isDir) const {
  for (const TGitIgnoreChain* node = this; node != nullptr; node = node->parent_.get()) {
    if (!node->list_) continue;
    if (const std::optional<bool> verdict = node->list_->Verdict(path, isDir)) return *verdict;
  }
  return false;
}

}  // namespace Brix
