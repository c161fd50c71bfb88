// Benchmarks of the mask matcher (a mask parsed once, tested against many names, as a
// directory walk does) and of sorting names in the program's order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "filesearch/Brix.WildcardMask.h"
#include "util/Brix.Unicode.h"

namespace {

// Generated directory-entry names: words, digits and an extension; with nonAscii, some
// characters are Latin, Greek or Cyrillic letters in either case.
std::vector<std::string> MakeNames(std::size_t count, bool nonAscii) {
  static const char* const exts[] = {".txt", ".cpp", ".h", ".TXT", ".md", "", ".tar.gz", ".Cpp"};
  static const char* const extra[] = {"\xC3\xA9", "\xC3\x89", "\xCE\xA3", "\xCF\x83", "\xD0\x96", "\xC3\x9F"};
  std::mt19937 rng(42);
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name;
    const std::size_t len = 4 + rng() % 16;
    for (std::size_t k = 0; k < len; ++k) {
      if (nonAscii && rng() % 4 == 0) name += extra[rng() % 6];
      else name += static_cast<char>((rng() % 2 ? 'a' : 'A') + rng() % 26);
    }
    name += exts[rng() % 8];
    names.push_back(std::move(name));
  }
  return names;
}

void MatchAll(benchmark::State& state, const char* maskText, bool nonAscii) {
  const auto names = MakeNames(4096, nonAscii);
  const Brix::TWildcardMask mask(maskText, false);
  std::int64_t matched = 0;
  for (auto _ : state) {
    for (const auto& name : names) matched += mask.Matches(name);
  }
  benchmark::DoNotOptimize(matched);
  state.SetItemsProcessed(state.iterations() * std::int64_t(names.size()));
}

void BM_MatchStar(benchmark::State& s) { MatchAll(s, "*", false); }
void BM_MatchExtension(benchmark::State& s) { MatchAll(s, "*.txt", false); }
void BM_MatchExtensionNonAscii(benchmark::State& s) { MatchAll(s, "*.txt", true); }
void BM_MatchSetsAndStars(benchmark::State& s) { MatchAll(s, "[a-m]*a*b*.?pp", false); }
void BM_MatchLiteralNonAscii(benchmark::State& s) { MatchAll(s, "*\xC3\xA9*\xCF\x83*", true); }

// The one-call form, which parses the mask again for every name tested.
void BM_ParseAndMatchExtension(benchmark::State& state) {
  const auto names = MakeNames(4096, false);
  std::int64_t matched = 0;
  for (auto _ : state) {
    for (const auto& name : names) matched += Brix::MatchesWildcardMask(name, "*.txt", false);
  }
  benchmark::DoNotOptimize(matched);
  state.SetItemsProcessed(state.iterations() * std::int64_t(names.size()));
}

// The backtracking worst case: many stars against a long name that almost matches.
void BM_MatchManyStars(benchmark::State& state) {
  const std::string name(std::size_t(state.range(0)), 'a');
  const Brix::TWildcardMask mask("*a*a*a*a*a*b", false);
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(name));
}

// Sorting 200 000 names: once with keys built per name, once with the comparator.
void BM_SortByOrderKey(benchmark::State& state) {
  const auto names = MakeNames(200000, state.range(0) != 0);
  for (auto _ : state) {
    std::vector<std::pair<std::string, const std::string*>> keyed;
    keyed.reserve(names.size());
    for (const auto& n : names) keyed.emplace_back(Brix::OrderKey(n), &n);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    benchmark::DoNotOptimize(keyed.data());
  }
}

void BM_SortByCompare(benchmark::State& state) {
  const auto names = MakeNames(200000, state.range(0) != 0);
  for (auto _ : state) {
    std::vector<const std::string*> order;
    order.reserve(names.size());
    for (const auto& n : names) order.push_back(&n);
    std::sort(order.begin(), order.end(),
              [](const std::string* a, const std::string* b) { return Brix::CompareNamesForOrder(*a, *b) < 0; });
    benchmark::DoNotOptimize(order.data());
  }
}

}  // namespace

BENCHMARK(BM_MatchStar);
BENCHMARK(BM_MatchExtension);
BENCHMARK(BM_MatchExtensionNonAscii);
BENCHMARK(BM_MatchSetsAndStars);
BENCHMARK(BM_MatchLiteralNonAscii);
BENCHMARK(BM_ParseAndMatchExtension);
BENCHMARK(BM_MatchManyStars)->Arg(200)->Arg(2000);
BENCHMARK(BM_SortByOrderKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByCompare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
