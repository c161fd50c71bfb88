#include "linecount/Nolvex.ContentRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "linecount/Nolvex.ContentScan.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

namespace {

#include "Nolvex.ContentRuleTable.inc"

constexpr int BucketCount = 8;
// The nibbles of the bytes that may stand before a literal at a line's start: LF, CR, space,
// tab, VT, FF.
constexpr std::uint16_t BlankLows = 1U << 0xA | 1U << 0xD | 1U << 0x0 | 1U << 0x9 | 1U << 0xB | 1U << 0xC;
constexpr std::uint16_t BlankHighs = 1U << 0x0 | 1U << 0x2;

// A literal of a pattern, in the bucket of its window.
struct TBucketEntry {
  std::uint16_t Pattern = 0;  // an index into its rule set's Patterns
  TContentLiteral Literal;
  bool Fold = false;
};

// The byte before data[i] (LF before the start) and the three at it (past the end: NUL) as
// one value, the first in the lowest byte.
std::uint32_t WindowAt(const unsigned char* data, std::size_t size, std::size_t i) {
  std::uint32_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (i > 0 && i + 3 <= size) {
      std::memcpy(&value, data + i - 1, 4);
      return value;
    }
  }
  for (std::size_t k = 0; k < 4 && i + k < size + 1; ++k)
    value |= std::uint32_t{i + k == 0 ? static_cast<unsigned char>('\n') : data[i + k - 1]} << (8 * k);
  return value;
}

// A window with its ASCII capitals made lower case, all four bytes at once.
std::uint32_t FoldedWindow(std::uint32_t window) {
  const std::uint32_t low7 = window & 0x7F7F7F7FU;
  const std::uint32_t fromA = (low7 + 0x3F3F3F3FU) & 0x80808080U;  // high bit: at least 'A'
  const std::uint32_t pastZ = (low7 + 0x25252525U) & 0x80808080U;  // high bit: past 'Z'
  const std::uint32_t capitals = fromA & ~pastZ & ~window;
  return window | capitals >> 2;
}

// A literal's window: the bytes at PairAt (three, or two of a two-byte literal) and, when
// PairAt > 0, the literal's byte before them.
std::string_view WindowOf(const TContentLiteral& literal) {
  const std::size_t from = literal.PairAt > 0 ? literal.PairAt - 1U : 0U;
  return literal.Text.substr(from, literal.PairAt > 0 ? 4 : 3);
}

// What a scan for some of a rule set's patterns needs: the window tables, each bucket's
// literals, and the anchored patterns without literals, which are tried at every line start.
struct TPrepared {
  TWindowTables Tables;
  std::vector<TBucketEntry> Buckets[BucketCount];
  // Keys[b][e]: the window of Buckets[b][e], on its own so that a candidate's check reads
  // one short array.
  struct TKey {
    std::uint32_t Window = 0;
    std::uint32_t Mask = 0;
    bool Fold = false;
  };
  std::vector<TKey> Keys[BucketCount];
  std::vector<std::uint16_t> AtLineStarts;
};

// A rule set's scans. Cuts[k]: the patterns that can still change the verdict once row k
// is known to hold (those of the rows before it, and its none); Cuts[Rows.size()]: all of
// them. A scan looks for those of its cut that UsefulPatterns leaves, each such set
// prepared on its first use and kept (a run meets few of them).
struct TPreparedSet {
  std::vector<std::vector<bool>> Cuts;
  const TPrepared* First = nullptr;  // before anything has matched
  std::mutex Mutex;
  // By the set of patterns, one bit each (a run meets a handful).
  std::vector<std::pair<std::vector<std::uint64_t>, std::unique_ptr<TPrepared>>> ByWanted;
};

void AddByte(std::uint8_t* lo, std::uint8_t* hi, unsigned char byte, int bucket, bool fold) {
  const auto bit = static_cast<std::uint8_t>(1U << bucket);
  lo[byte & 15] |= bit;
  hi[byte >> 4] |= bit;
  if (fold && ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'))) {
    const auto other = static_cast<unsigned char>(byte ^ 0x20);
    lo[other & 15] |= bit;
    hi[other >> 4] |= bit;
  }
}

// The window of a literal as a key: its bytes (ASCII case folded when fold), its width.
std::string WindowKey(const TContentLiteral& literal, bool fold) {
  std::string key(WindowOf(literal));
  if (fold)
    for (char& c : key) c = Brix::AsciiLower(c);
  return key + (literal.PairAt > 0 ? 'w' : literal.AtLineStart ? 's' : '-') + (fold ? '1' : '0');
}

TPrepared Prepare(const TContentRuleSet& rules, const std::vector<bool>& wanted) {
  TPrepared prepared;
  // Literals with the same window share a bucket. Each distinct window goes to the bucket
  // whose tables then admit the least text (a bucket admits every mix of the low and high
  // nibbles of its windows' bytes at each place), the windows of case-insensitive literals
  // with both cases of their letters.
  std::vector<std::string> windows;
  for (std::size_t local = 0; local < rules.Patterns.size(); ++local) {
    if (!wanted[local]) continue;
    const TContentPattern& pattern = GeneratedPatterns[rules.Patterns[local]];
    if (pattern.Literals.empty()) prepared.AtLineStarts.push_back(static_cast<std::uint16_t>(local));
    for (const TContentLiteral& literal : pattern.Literals) windows.push_back(WindowKey(literal, pattern.Fold));
  }
  std::sort(windows.begin(), windows.end());
  windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
  struct TNibbles {
    std::uint16_t Lo[4] = {};
    std::uint16_t Hi[4] = {};
    // How often the windows it admits stand in source text (as if the places were
    // independent): the product over the places of the weights of the bytes admitted.
    double Admits() const {
      // sums[h][half][m]: the weights of the bytes of high nibble h whose low nibble is a
      // set bit of m (the low eight low nibbles, or the high eight): this runs for every
      // window and bucket of a rule set.
      using TSums = std::array<std::array<std::array<double, 256>, 2>, 16>;
      static const std::unique_ptr<TSums> sums = [] {
        auto built = std::make_unique<TSums>();
        for (std::size_t h = 0; h < 16; ++h)
          for (std::size_t half = 0; half < 2; ++half)
            for (unsigned m = 1; m < 256; ++m)
              (*built)[h][half][m] =
                  (*built)[h][half][m & (m - 1)] +
                  ContentByteWeights[h << 4 | (8 * half + static_cast<unsigned>(std::countr_zero(m)))];
        return built;
      }();
      double n = 1;
      for (int k = 0; k < 4; ++k) {
        double weight = 0;
        for (unsigned hi = Hi[k]; hi != 0; hi &= hi - 1) {
          const auto& row = (*sums)[static_cast<std::size_t>(std::countr_zero(hi))];
          weight += row[0][Lo[k] & 0xFFU] + row[1][Lo[k] >> 8];
        }
        n *= weight / 1e6;
      }
      return n;
    }
  };
  auto withWindow = [](TNibbles n, const std::string& key) {
    const bool fold = key.back() == '1';
    const char before = key[key.size() - 2];
    std::string_view window = std::string_view(key).substr(0, key.size() - 2);
    if (before == 'w') {  // the literal's own byte
      const auto c = static_cast<unsigned char>(window[0]);
      n.Lo[3] = static_cast<std::uint16_t>(n.Lo[3] | 1U << (c & 15));
      n.Hi[3] = static_cast<std::uint16_t>(n.Hi[3] | 1U << (c >> 4));
      if (fold && c >= 'a' && c <= 'z') n.Hi[3] = static_cast<std::uint16_t>(n.Hi[3] | 1U << ((c ^ 0x20) >> 4));
      window.remove_prefix(1);
    } else {
      n.Lo[3] = static_cast<std::uint16_t>(n.Lo[3] | (before == 's' ? BlankLows : 0xFFFF));
      n.Hi[3] = static_cast<std::uint16_t>(n.Hi[3] | (before == 's' ? BlankHighs : 0xFFFF));
    }
    for (std::size_t k = 0; k < 3; ++k) {
      if (k >= window.size()) {
        n.Lo[k] = n.Hi[k] = 0xFFFF;
        continue;
      }
      const auto c = static_cast<unsigned char>(window[k]);
      n.Lo[k] = static_cast<std::uint16_t>(n.Lo[k] | 1U << (c & 15));
      n.Hi[k] = static_cast<std::uint16_t>(n.Hi[k] | 1U << (c >> 4));
      if (fold && c >= 'a' && c <= 'z') n.Hi[k] = static_cast<std::uint16_t>(n.Hi[k] | 1U << ((c ^ 0x20) >> 4));
    }
    return n;
  };
  TNibbles nibbles[BucketCount];
  double admitted[BucketCount] = {};  // nibbles[b].Admits() (0 while empty)
  std::unordered_map<std::string, int> bucketOfWindow;
  for (const std::string& key : windows) {
    int best = 0;
    double bestGrowth = 0;
    for (int b = 0; b < BucketCount; ++b) {
      const double growth = withWindow(nibbles[b], key).Admits() - admitted[b];
      if (b == 0 || growth < bestGrowth) {
        best = b;
        bestGrowth = growth;
      }
    }
    nibbles[best] = withWindow(nibbles[best], key);
    admitted[best] = nibbles[best].Admits();
    bucketOfWindow[key] = best;
  }
  auto bucketOf = [&](const std::string& key) { return bucketOfWindow.at(key); };
  TWindowTables& t = prepared.Tables;
  for (std::size_t local = 0; local < rules.Patterns.size(); ++local) {
    if (!wanted[local]) continue;
    const TContentPattern& pattern = GeneratedPatterns[rules.Patterns[local]];
    for (const TContentLiteral& literal : pattern.Literals) {
      const int bucket = bucketOf(WindowKey(literal, pattern.Fold));
      const std::string_view window = literal.Text.substr(literal.PairAt, 3);
      for (std::size_t k = 0; k < 3; ++k) {
        if (k < window.size()) {
          AddByte(t.Lo[k], t.Hi[k], static_cast<unsigned char>(window[k]), bucket, pattern.Fold);
        } else {
          for (int n = 0; n < 16; ++n) {  // a two-byte window: any third byte
            t.Lo[k][n] |= static_cast<std::uint8_t>(1U << bucket);
            t.Hi[k][n] |= static_cast<std::uint8_t>(1U << bucket);
          }
        }
      }
      // The byte before: the literal's own, or a line end or white space for a literal at a
      // line's start, else any.
      if (literal.PairAt > 0) {
        AddByte(t.Lo[3], t.Hi[3], static_cast<unsigned char>(literal.Text[literal.PairAt - 1]), bucket, pattern.Fold);
      } else if (literal.AtLineStart) {
        for (const unsigned char c : std::string_view("\n\r \t\v\f")) AddByte(t.Lo[3], t.Hi[3], c, bucket, false);
      } else {
        for (int n = 0; n < 16; ++n) {
          t.Lo[3][n] |= static_cast<std::uint8_t>(1U << bucket);
          t.Hi[3][n] |= static_cast<std::uint8_t>(1U << bucket);
        }
      }
      const std::size_t width = std::min<std::size_t>(3, literal.Text.size() - literal.PairAt);
      const auto* text = reinterpret_cast<const unsigned char*>(literal.Text.data());
      // As WindowAt reads it: the byte before (kept only when it is the literal's), then the window.
      const std::uint32_t mask = (width == 3 ? 0xFFFFFF00U : 0xFFFF00U) | (literal.PairAt > 0 ? 0xFFU : 0U);
      const std::uint32_t bytes = WindowAt(text, literal.PairAt + width, literal.PairAt);
      prepared.Buckets[bucket].push_back({static_cast<std::uint16_t>(local), literal, pattern.Fold});
      prepared.Keys[bucket].push_back({(pattern.Fold ? FoldedWindow(bytes) : bytes) & mask, mask, pattern.Fold});
    }
  }
  t.Widen();
  return prepared;
}

bool AnyMatched(std::span<const std::uint16_t> patterns, std::span<const std::uint8_t> matched) {
  for (const std::uint16_t p : patterns)
    if (matched[p] != 0) return true;
  return false;
}

bool AllMatched(std::span<const std::uint16_t> patterns, std::span<const std::uint8_t> matched) {
  for (const std::uint16_t p : patterns)
    if (matched[p] == 0) return false;
  return true;
}

// Whether a row's any and all patterns have matched and none of its none patterns has.
bool RowHoldsSoFar(const TContentRow& row, std::span<const std::uint8_t> matched) {
  return !AnyMatched(row.None, matched) && (row.Any.empty() || AnyMatched(row.Any, matched)) &&
         AllMatched(row.All, matched);
}

// The first row that holds unless an earlier row does or a none pattern matches later;
// the count of rows when there is none.
std::size_t FirstHolding(std::span<const TContentRow> rows, std::span<const std::uint8_t> matched) {
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (RowHoldsSoFar(rows[k], matched)) return k;
  return rows.size();
}

// Of cut, the patterns whose match can still change the verdict, row first holding first:
// those not matched yet that a row still alive (no none of it matched) names. Once that row
// holds for good (it has no none) only the rows before it count.
std::vector<bool> UsefulPatterns(std::span<const TContentRow> rows, std::span<const std::uint8_t> matched,
                                 const std::vector<bool>& cut, std::size_t first) {
  const bool settled = first < rows.size() && rows[first].None.empty();
  std::vector<bool> useful(cut.size(), false);
  for (std::size_t r = 0; r < (settled ? first : rows.size()); ++r) {
    if (AnyMatched(rows[r].None, matched)) continue;
    for (const auto* list : {&rows[r].Any, &rows[r].All, &rows[r].None})
      for (const std::uint16_t p : *list) useful[p] = true;
  }
  for (std::size_t p = 0; p < useful.size(); ++p) useful[p] = useful[p] && cut[p] && matched[p] == 0;
  return useful;
}

const TPrepared& PreparedFor(TPreparedSet& set, const TContentRuleSet& rules, const std::vector<bool>& wanted) {
  std::vector<std::uint64_t> key((wanted.size() + 63) / 64, 0);
  for (std::size_t p = 0; p < wanted.size(); ++p)
    if (wanted[p]) key[p / 64] |= std::uint64_t{1} << (p % 64);
  const std::lock_guard lock(set.Mutex);
  for (const auto& [known, prepared] : set.ByWanted)
    if (known == key) return *prepared;
  set.ByWanted.emplace_back(std::move(key), std::make_unique<TPrepared>(Prepare(rules, wanted)));
  return *set.ByWanted.back().second;
}

// The scan after a match, by the patterns matched so far.
const TPrepared& PreparedAfter(TPreparedSet& set, const TContentRuleSet& rules, std::span<const std::uint8_t> matched) {
  const std::size_t first = FirstHolding(rules.Rows, matched);
  return PreparedFor(set, rules, UsefulPatterns(rules.Rows, matched, set.Cuts[first], first));
}

// A rule set's scans, set up on its first use: a run meets few of the table's keys, and
// the workers that meet the same one first wait only for that one.
TPreparedSet& PreparedSetOf(const TContentRuleSet& rules) {
  struct TSlot {
    std::once_flag Once;
    std::unique_ptr<TPreparedSet> Set;
  };
  static const std::unique_ptr<TSlot[]> slots = std::make_unique<TSlot[]>(ContentRuleSets().size());
  TSlot& slot = slots[static_cast<std::size_t>(&rules - ContentRuleSets().data())];
  std::call_once(slot.Once, [&] {
    auto set = std::make_unique<TPreparedSet>();
    std::vector<bool> wanted(rules.Patterns.size(), false);
    for (const TContentRow& row : rules.Rows) {
      // Row k holds: what the rows before it and its own none patterns look for.
      std::vector<bool> cut = wanted;
      for (const std::uint16_t p : row.None) cut[p] = true;
      set->Cuts.push_back(std::move(cut));
      for (const auto* list : {&row.Any, &row.All, &row.None})
        for (const std::uint16_t p : *list) wanted[p] = true;
    }
    set->Cuts.push_back(std::move(wanted));
    // Before any match every pattern is looked for that a row can use.
    const std::vector<std::uint8_t> none(rules.Patterns.size(), 0);
    const std::size_t first = FirstHolding(rules.Rows, none);
    set->First = &PreparedFor(*set, rules, UsefulPatterns(rules.Rows, none, set->Cuts.back(), first));
    slot.Set = std::move(set);
  });
  return *slot.Set;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The line of head that holds [at, at + size).
std::string_view LineAround(std::string_view head, std::size_t at, std::size_t size) {
  std::size_t start = at;
  while (start > 0 && !IsLineEnd(head[start - 1])) --start;
  std::size_t end = at + size;
  while (end < head.size() && !IsLineEnd(head[end])) ++end;
  return head.substr(start, end - start);
}

using TVerdict = TContentVerdict;

// The patterns of one rule set matched so far, and what they decide.
class TRuleState {
public:
  explicit TRuleState(const TContentRuleSet& rules) : rules_(rules), matched_(rules.Patterns.size(), 0) {}

  bool Matched(std::uint16_t local) const { return matched_[local] != 0; }
  void SetMatched(std::uint16_t local) { matched_[local] = 1; }
  const TContentPattern& Pattern(std::uint16_t local) const { return GeneratedPatterns[rules_.Patterns[local]]; }

  TVerdict Decide(bool final, TLanguageId& language) const {
    return DecideContentRows(rules_.Rows, matched_, final, language);
  }

  std::span<const std::uint8_t> MatchedSoFar() const { return matched_; }

private:
  const TContentRuleSet& rules_;
  std::vector<std::uint8_t> matched_;
};

std::optional<TLanguageId> Verdict(TVerdict verdict, TLanguageId language) {
  return verdict == TVerdict::cvLanguage ? std::optional<TLanguageId>(language) : std::nullopt;
}

}  // namespace

std::size_t PortablePairScan(const unsigned char* data, std::size_t size, std::size_t from, const TPairTables& tables) {
  for (std::size_t i = from; i + 1 < size; ++i)
    if (tables.BucketsAt(data, size, i) != 0) return i;
  return size;
}

TContentVerdict DecideContentRows(std::span<const TContentRow> rows, std::span<const std::uint8_t> matched, bool final,
                                  TLanguageId& language) {
  for (const TContentRow& row : rows) {
    if (AnyMatched(row.None, matched)) continue;
    // A row with none patterns holds only once none of them can match any more.
    if (RowHoldsSoFar(row, matched) && (final || row.None.empty())) {
      language = row.Language;
      return TContentVerdict::cvLanguage;
    }
    if (!final) return TContentVerdict::cvUndecided;
  }
  return TContentVerdict::cvNoRow;
}

std::span<const TContentPattern> ContentPatterns() { return GeneratedPatterns; }
std::span<const TContentRuleSet> ContentRuleSets() { return GeneratedRuleSets; }

namespace {

const TContentRuleSet* FindRules(std::string_view key, bool fileName) {
  using TIndex = std::unordered_map<std::string_view, const TContentRuleSet*>;
  static const TIndex* const indexes = [] {
    static TIndex built[2];
    for (const TContentRuleSet& rules : ContentRuleSets()) built[rules.FileName ? 1 : 0].emplace(rules.Key, &rules);
    return built;
  }();
  const TIndex& index = indexes[fileName ? 1 : 0];
  const auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

const TContentRuleSet* ContentRulesOfExtension(std::string_view extension) { return FindRules(extension, false); }
const TContentRuleSet* ContentRulesOfFileName(std::string_view name) { return FindRules(name, true); }

bool ContentPatternMatches(const TContentPattern& pattern, std::string_view line) {
  std::uint32_t state = 2;
  for (const char c : line) {
    state = pattern.Next[(state - 2) * pattern.ClassCount + pattern.Classes[static_cast<unsigned char>(c)]];
    if (state < 2) return state == 1;
  }
  return pattern.EolMatch[state - 2];
}

std::optional<TLanguageId> LanguageByContent(const TContentRuleSet& rules, std::string_view head, TLineKernel kernel) {
  TPreparedSet& set = PreparedSetOf(rules);
  TRuleState state(rules);
  TLanguageId language = 0;
  TVerdict verdict = state.Decide(false, language);
  if (verdict != TVerdict::cvUndecided) return Verdict(verdict, language);

  const auto* data = reinterpret_cast<const unsigned char*>(head.data());
  const std::size_t size = head.size();
#if NOLVEX_X86_KERNELS
  const TPairScan scan = kernel != TLineKernel::lkAvx2 ? PortablePairScan
                         : IsAvx512PairScanAvailable() ? Avx512PairScan
                                                       : Avx2PairScan;
#else
  (void)kernel;
  const TPairScan scan = PortablePairScan;
#endif
  const TPrepared* prepared = set.First;
  // Place 0 on its own: no byte stands before it for the vector scans to read.
  std::size_t i =
      size >= 2 && prepared->Tables.BucketsAt(data, size, 0) != 0 ? 0 : scan(data, size, 1, prepared->Tables);
  for (; i < size; i = scan(data, size, i + 1, prepared->Tables)) {
    const TPrepared* const here = prepared;
    const std::uint32_t window = WindowAt(data, size, i);
    const std::uint32_t folded = FoldedWindow(window);
    for (unsigned buckets = here->Tables.BucketsAt(data, size, i); buckets != 0; buckets &= buckets - 1) {
      const auto bucket = static_cast<std::size_t>(std::countr_zero(buckets));
      const std::vector<TPrepared::TKey>& keys = here->Keys[bucket];
      for (std::size_t e = 0; e < keys.size(); ++e) {
        // The window (its byte before and three bytes, as the literal has them) first.
        if (((keys[e].Fold ? folded : window) & keys[e].Mask) != keys[e].Window) continue;
        const TBucketEntry& entry = here->Buckets[bucket][e];
        const std::size_t length = entry.Literal.Text.size();
        if (state.Matched(entry.Pattern) || i < entry.Literal.PairAt) continue;
        const std::size_t at = i - entry.Literal.PairAt;
        if (at + length > size ||
            !(entry.Fold ? Brix::EqualsIgnoreAsciiCase(head.substr(at, length), entry.Literal.Text)
                         : head.substr(at, length) == entry.Literal.Text))
          continue;
        if (!ContentPatternMatches(state.Pattern(entry.Pattern), LineAround(head, at, length))) continue;
        state.SetMatched(entry.Pattern);
        verdict = state.Decide(false, language);
        if (verdict != TVerdict::cvUndecided) return Verdict(verdict, language);
        // A row now holds: from here on only what could still overturn it is looked for.
        prepared = &PreparedAfter(set, rules, state.MatchedSoFar());
      }
    }
  }
  if (!prepared->AtLineStarts.empty()) {
    for (std::size_t start = 0; start < size;) {
      std::size_t end = start;
      while (end < size && !IsLineEnd(head[end])) ++end;
      for (const std::uint16_t local : prepared->AtLineStarts) {
        if (state.Matched(local) || !ContentPatternMatches(state.Pattern(local), head.substr(start, end - start)))
          continue;
        state.SetMatched(local);
        verdict = state.Decide(false, language);
        if (verdict != TVerdict::cvUndecided) return Verdict(verdict, language);
      }
      if (end == size) break;
      start = end + (head[end] == '\r' && end + 1 < size && head[end + 1] == '\n' ? 2 : 1);
    }
  }
  verdict = state.Decide(true, language);
  return Verdict(verdict, language);
}

}  // namespace Nolvex
