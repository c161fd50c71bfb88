#include "filesearch/Brix.GitIgnore.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Brix {

namespace {

// A compiled glob is a byte string, one token after the other: a byte other than NUL is
// itself (NUL never reaches a pattern: it ends the line), NUL and an opcode is the rest.
// Kept as bytes, not as a token record each, because a walk may hold megabytes of
// patterns: a token record cost about 12 bytes per byte of pattern.
constexpr char OpEscape = '\0';
enum TOpcode : char { opAny = 1, opStar, opStarStar, opFork, opSet };
// opFork consumes nothing: it goes on both to the next token and past the "**" and the
// "/" after it. opSet is followed by the set's index into the list's table (4 bytes).
constexpr std::size_t OpSize = 2;
constexpr std::size_t SetOpSize = OpSize + 4;
constexpr std::size_t ForkSkip = OpSize + OpSize + 1;

using TByteSet = std::bitset<256>;

// The list's sets, each distinct one stored once.
class TSetTable {
public:
  std::uint32_t Add(const TByteSet& set) {
    const auto [at, added] = index_.try_emplace(set, static_cast<std::uint32_t>(sets_.size()));
    if (added) sets_.push_back(set);
    return at->second;
  }
  std::vector<TByteSet> Take() {
    index_.clear();
    sets_.shrink_to_fit();
    return std::move(sets_);
  }

private:
  std::vector<TByteSet> sets_;
  std::unordered_map<TByteSet, std::uint32_t> index_;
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

void AppendOp(std::string& program, TOpcode op) {
  program += OpEscape;
  program += static_cast<char>(op);
}

// Appends the glob p (wildmatch with WM_PATHNAME) to program; false when p is malformed
// (it then matches nothing, as wildmatch aborts).
bool CompileGlob(std::string_view p, std::string& program, TSetTable& sets) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '*') {
      const std::size_t first = i;
      while (i + 1 < p.size() && p[i + 1] == '*') ++i;
      const bool twoOrMore = i > first;
      const bool atStart = first == 0 || p[first - 1] == '/';
      const std::string_view rest = p.substr(i + 1);
      const bool slashNext = rest.empty() || rest[0] == '/' || rest.starts_with("\\/");
      const bool starStar = twoOrMore && atStart && slashNext;
      // "**/" may also stand for no directory at all, but only where it starts: a fork
      // past the "**" and its "/".
      if (starStar && !rest.empty() && rest[0] == '/') AppendOp(program, opFork);
      AppendOp(program, starStar ? opStarStar : opStar);
    } else if (c == '?') {
      AppendOp(program, opAny);
    } else if (c == '[') {
      TByteSet set;
      bool negated = false;
      ++i;
      if (!ParseSet(p, i, set, negated)) return false;
      if (negated) set.flip();
      set.reset('/');  // a set never matches the separator
      AppendOp(program, opSet);
      const std::uint32_t index = sets.Add(set);
      program.append(reinterpret_cast<const char*>(&index), sizeof index);
    } else if (c == '\\') {
      if (++i >= p.size()) return false;
      program += p[i];
    } else {
      program += c;
    }
  }
  return true;
}

// A state set of the automaton, 64 states to a word. Patterns of up to 128 bytes (all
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

// True when the compiled glob matches all of text. States are the byte offsets of the
// program where a token starts (the end: all matched); epsilon moves only go forward, so
// one ascending pass closes a state set.
bool GlobMatches(std::string_view program, const std::vector<TByteSet>& sets, std::string_view text) {
  const std::size_t m = program.size();
  TStateSet first(m + 1);
  TStateSet second(m + 1);
  TStateSet* current = &first;
  TStateSet* next = &second;
  const auto opAt = [program](std::size_t k) { return program[k] == OpEscape ? program[k + 1] : '\0'; };
  const auto close = [&](TStateSet& s) {
    for (std::size_t k = 0; k < m; ++k) {
      if (!s.Has(k)) continue;
      const char op = opAt(k);
      if (op == opStar || op == opStarStar || op == opFork) s.Set(k + OpSize);
      if (op == opFork) s.Set(k + ForkSkip);
    }
  };
  current->Set(0);
  close(*current);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    next->Clear();
    for (std::size_t k = 0; k < m; ++k) {
      if (!current->Has(k)) continue;
      if (program[k] != OpEscape) {
        if (program[k] == ch) next->Set(k + 1);
        continue;
      }
      switch (program[k + 1]) {
        case opAny:
          if (c != '/') next->Set(k + OpSize);
          break;
        case opStar:
          if (c != '/') next->Set(k);
          break;
        case opStarStar:
          next->Set(k);
          break;
        case opSet: {
          std::uint32_t index = 0;
          std::memcpy(&index, program.data() + k + OpSize, sizeof index);
          if (sets[index].test(c)) next->Set(k + SetOpSize);
          break;
        }
        default:
          break;  // opFork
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
  std::uint32_t Begin = 0;  // the pattern's program in the list's program_
  std::uint32_t Length = 0;
  std::uint32_t Prefix = 0;  // leading literal bytes: compared directly
  bool Negative : 1 = false;
  bool DirOnly : 1 = false;
  bool BaseName : 1 = false;  // no "/" inside: matched against the last path component
  bool Literal : 1 = false;   // a base name without a wildcard: one comparison
  bool EndsWith : 1 = false;  // "*literal" as a base name: a suffix comparison
  bool Dead : 1 = false;      // malformed: matches nothing
};

bool TGitIgnoreList::Matches(const TPattern& pattern, std::string_view path, std::string_view name) const {
  if (pattern.Dead) return false;
  const std::string_view program = std::string_view(program_).substr(pattern.Begin, pattern.Length);
  if (pattern.BaseName) {
    if (pattern.Literal) return name == program;
    if (pattern.EndsWith) return name.ends_with(program.substr(OpSize));
    return GlobMatches(program, sets_, name);
  }
  // A path pattern holds below its file's directory only.
  if (!baseDir_.empty()) {
    if (path.size() <= baseDir_.size() || !path.starts_with(baseDir_) || path[baseDir_.size()] != '/') return false;
    path.remove_prefix(baseDir_.size() + 1);
  }
  if (pattern.Prefix > path.size() || path.substr(0, pattern.Prefix) != program.substr(0, pattern.Prefix)) return false;
  path.remove_prefix(pattern.Prefix);
  if (pattern.Prefix == program.size()) return path.empty();
  return GlobMatches(program.substr(pattern.Prefix), sets_, path);
}

TGitIgnoreList::TGitIgnoreList(std::string_view text, std::string baseDir) : baseDir_(std::move(baseDir)) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  TSetTable sets;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    if (line.back() == '\r') line.remove_suffix(1);
    // git keeps a line as a C string: a NUL byte ends the pattern there.
    line = line.substr(0, line.find('\0'));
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
    const std::size_t prefix = std::min(line.find_first_of(WildcardChars), line.size());
    const std::size_t begin = program_.size();
    if (pattern.BaseName) {
      pattern.Literal = prefix == line.size();
      pattern.EndsWith =
          line.size() > 1 && line[0] == '*' && line.find_first_of(WildcardChars, 1) == std::string_view::npos;
      pattern.Dead = !CompileGlob(line, program_, sets);
    } else {
      // As git does: the glob starts after the literal prefix, so a "**" right after it
      // counts as standing at the start.
      program_.append(line.substr(0, prefix));
      pattern.Dead = !CompileGlob(line.substr(prefix), program_, sets);
    }
    if (pattern.Dead) program_.resize(begin);  // nothing of it is ever read
    if (program_.size() > UINT32_MAX) throw std::length_error("ignore file too big");
    pattern.Begin = static_cast<std::uint32_t>(begin);
    pattern.Length = static_cast<std::uint32_t>(program_.size() - begin);
    pattern.Prefix = static_cast<std::uint32_t>(prefix);
    patterns_.push_back(pattern);
  }
  // Held while the walk is below the file's directory: no slack.
  program_.shrink_to_fit();
  patterns_.shrink_to_fit();
  sets_ = sets.Take();
}

TGitIgnoreList::~TGitIgnoreList() = default;
TGitIgnoreList::TGitIgnoreList(TGitIgnoreList&&) noexcept = default;
TGitIgnoreList& TGitIgnoreList::operator=(TGitIgnoreList&&) noexcept = default;

std::optional<bool> TGitIgnoreList::Verdict(std::string_view path, bool isDir) const {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (auto it = patterns_.rbegin(); it != patterns_.rend(); ++it) {
    if (it->DirOnly && !isDir) continue;
    if (Matches(*it, path, name)) return !it->Negative;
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
