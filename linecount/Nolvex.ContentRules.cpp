#include "linecount/Nolvex.ContentRules.h"

#include <bit>
#include <string>
#include <unordered_map>
#include <vector>

#include "linecount/Nolvex.ContentScan.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

namespace {

#include "Nolvex.ContentRuleTable.inc"

constexpr int BucketCount = 8;

// A literal of a pattern, in the bucket of its pair.
struct TBucketEntry {
  std::uint16_t Pattern = 0;  // an index into its rule set's Patterns
  TContentLiteral Literal;
  bool Fold = false;
};

// What the scan of one rule set needs: the pair tables, each bucket's literals, and the
// anchored patterns without literals, which are tried at every line start.
struct TPrepared {
  TPairTables Tables;
  std::vector<TBucketEntry> Buckets[BucketCount];
  std::vector<std::uint16_t> AtLineStarts;
};

void AddByte(std::uint8_t* lo, std::uint8_t* hi, unsigned char byte, int bucket, bool fold) {
  const auto bit = static_cast<std::uint8_t>(1U << bucket);
  lo[byte & 15] |= bit;
  hi[byte >> 4] |= bit;
  const auto lower = static_cast<unsigned char>(Brix::AsciiLower(static_cast<char>(byte)));
  if (fold && lower != byte) AddByte(lo, hi, lower, bucket, false);
  if (fold && lower == byte && byte >= 'a' && byte <= 'z') AddByte(lo, hi, byte ^ 0x20, bucket, false);
}

TPrepared Prepare(const TContentRuleSet& rules) {
  TPrepared prepared;
  // Literals with the same pair (case folded) share a bucket; the distinct pairs are dealt
  // to the buckets in turn, so that up to eight of them are told apart exactly.
  std::unordered_map<std::uint32_t, int> bucketOfPair;
  for (std::size_t local = 0; local < rules.Patterns.size(); ++local) {
    const TContentPattern& pattern = GeneratedPatterns[rules.Patterns[local]];
    if (pattern.Literals.empty()) prepared.AtLineStarts.push_back(static_cast<std::uint16_t>(local));
    for (const TContentLiteral& literal : pattern.Literals) {
      const auto a = static_cast<unsigned char>(Brix::AsciiLower(literal.Text[literal.PairAt]));
      const auto b = static_cast<unsigned char>(Brix::AsciiLower(literal.Text[literal.PairAt + 1u]));
      const std::uint32_t key = (a << 8 | b) | (pattern.Fold ? 0x10000U : 0U);
      const auto [it, added] =
          bucketOfPair.try_emplace(key, static_cast<int>(bucketOfPair.size() % BucketCount));
      const int bucket = it->second;
      if (added) {
        TPairTables& t = prepared.Tables;
        AddByte(t.Lo1, t.Hi1, static_cast<unsigned char>(literal.Text[literal.PairAt]), bucket, pattern.Fold);
        AddByte(t.Lo2, t.Hi2, static_cast<unsigned char>(literal.Text[literal.PairAt + 1u]), bucket, pattern.Fold);
      }
      prepared.Buckets[bucket].push_back({static_cast<std::uint16_t>(local), literal, pattern.Fold});
    }
  }
  return prepared;
}

const std::vector<TPrepared>& PreparedSets() {
  static const std::vector<TPrepared> prepared = [] {
    std::vector<TPrepared> built;
    for (const TContentRuleSet& rules : ContentRuleSets()) built.push_back(Prepare(rules));
    return built;
  }();
  return prepared;
}

bool SameText(std::string_view text, std::string_view literal, bool fold) {
  if (!fold) return text == literal;
  for (std::size_t i = 0; i < literal.size(); ++i)
    if (Brix::AsciiLower(text[i]) != Brix::AsciiLower(literal[i])) return false;
  return true;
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

enum class TVerdict { vUndecided, vLanguage, vNoRow };

// The patterns of one rule set matched so far, and what they decide.
class TRuleState {
public:
  explicit TRuleState(const TContentRuleSet& rules) : rules_(rules), matched_(rules.Patterns.size(), 0) {}

  bool Matched(std::uint16_t local) const { return matched_[local] != 0; }
  void SetMatched(std::uint16_t local) { matched_[local] = 1; }
  const TContentPattern& Pattern(std::uint16_t local) const { return GeneratedPatterns[rules_.Patterns[local]]; }

  // The first row that holds, once no earlier row can; final: nothing more will match.
  TVerdict Decide(bool final, TLanguageId& language) const {
    for (const TContentRow& row : rules_.Rows) {
      if (AnyMatched(row.None)) continue;
      const bool holds = (row.Any.empty() || AnyMatched(row.Any)) && AllMatched(row.All);
      if (holds && (final || row.None.empty())) {
        language = row.Language;
        return TVerdict::vLanguage;
      }
      if (!final) return TVerdict::vUndecided;
    }
    return TVerdict::vNoRow;
  }

private:
  bool AnyMatched(std::span<const std::uint16_t> patterns) const {
    for (const std::uint16_t p : patterns)
      if (matched_[p] != 0) return true;
    return false;
  }
  bool AllMatched(std::span<const std::uint16_t> patterns) const {
    for (const std::uint16_t p : patterns)
      if (matched_[p] == 0) return false;
    return true;
  }

  const TContentRuleSet& rules_;
  std::vector<std::uint8_t> matched_;
};

std::optional<TLanguageId> Verdict(TVerdict verdict, TLanguageId language) {
  return verdict == TVerdict::vLanguage ? std::optional<TLanguageId>(language) : std::nullopt;
}

}  // namespace

std::size_t PortablePairScan(const unsigned char* data, std::size_t size, std::size_t from,
                             const TPairTables& tables) {
  for (std::size_t i = from; i + 1 < size; ++i)
    if (tables.Buckets(data + i) != 0) return i;
  return size;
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

std::optional<TLanguageId> LanguageByContent(const TContentRuleSet& rules, std::string_view head,
                                             TLineKernel kernel) {
  const TPrepared& prepared = PreparedSets()[static_cast<std::size_t>(&rules - ContentRuleSets().data())];
  TRuleState state(rules);
  TLanguageId language = 0;
  TVerdict verdict = state.Decide(false, language);
  if (verdict != TVerdict::vUndecided) return Verdict(verdict, language);

  const auto* data = reinterpret_cast<const unsigned char*>(head.data());
  const std::size_t size = head.size();
#if NOLVEX_X86_KERNELS
  const TPairScan scan = kernel == TLineKernel::lkAvx2 ? Avx2PairScan : PortablePairScan;
#else
  (void)kernel;
  const TPairScan scan = PortablePairScan;
#endif
  for (std::size_t i = scan(data, size, 0, prepared.Tables); i < size; i = scan(data, size, i + 1, prepared.Tables)) {
    for (unsigned buckets = prepared.Tables.Buckets(data + i); buckets != 0; buckets &= buckets - 1) {
      for (const TBucketEntry& entry : prepared.Buckets[std::countr_zero(buckets)]) {
        const std::size_t length = entry.Literal.Text.size();
        if (state.Matched(entry.Pattern) || i < entry.Literal.PairAt) continue;
        const std::size_t at = i - entry.Literal.PairAt;
        if (at + length > size || !SameText(head.substr(at, length), entry.Literal.Text, entry.Fold)) continue;
        if (!ContentPatternMatches(state.Pattern(entry.Pattern), LineAround(head, at, length))) continue;
        state.SetMatched(entry.Pattern);
        verdict = state.Decide(false, language);
        if (verdict != TVerdict::vUndecided) return Verdict(verdict, language);
      }
    }
  }
  if (!prepared.AtLineStarts.empty()) {
    for (std::size_t start = 0; start < size;) {
      std::size_t end = start;
      while (end < size && !IsLineEnd(head[end])) ++end;
      for (const std::uint16_t local : prepared.AtLineStarts) {
        if (state.Matched(local) || !ContentPatternMatches(state.Pattern(local), head.substr(start, end - start)))
          continue;
        state.SetMatched(local);
        verdict = state.Decide(false, language);
        if (verdict != TVerdict::vUndecided) return Verdict(verdict, language);
      }
      if (end == size) break;
      start = end + (head[end] == '\r' && end + 1 < size && head[end + 1] == '\n' ? 2 : 1);
    }
  }
  verdict = state.Decide(true, language);
  return Verdict(verdict, language);
}

}  // namespace Nolvex
