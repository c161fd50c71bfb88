// Benchmarks of the line diff (linediff/): pairs of generated source-like texts (one line in
// five a line every file has, "}" or a blank, the rest nearly unique) of 10k to 1M lines,
// hashed and diffed in memory: a file against itself reversed, two unrelated files (sharing
// no line, and sharing the common lines), 5 % of the lines changed and half of them changed.
// Counters: approximate (1 when the result came past the bound), the same lines, maxrss_MiB.
//   bench_linediff --write-pair MB KIND OLD NEW   writes such a pair of about MB megabytes
//   bench_linediff --files OLD NEW                diffs two files as DiffFiles does, printing
//                                                 the counts, the time and the peak memory
// KIND: reversed, unrelated, shared, changed5, half.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "linediff/Nolvex.FileLineDiff.h"
#include "linediff/Nolvex.LineDiff.h"
#include "linediff/Nolvex.LineReader.h"
#include "platform/Platform.h"

namespace {

using namespace Nolvex;
using TLines = std::vector<std::string>;

// The kernel keeps this peak for the whole life of the process and it never falls, so a benchmark
// that runs after a hungrier one reports at least that one's figure. Memory of two cases compares
// fairly only when each runs in a process of its own.
double MaxRssMiB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

enum class TPairKind { pkReversed, pkUnrelated, pkShared, pkChanged5, pkHalf };

// One is drawn evenly out of these seven for a fifth of the lines, so each makes up about 3 % of a
// text and repeats thousands of times in a large one.
const char* const CommonLines[] = {"}", "", "    return result;", "  {", "#include <vector>", "    ++i;", "  }"};

// The tag goes into each generated line ("  value_17 = compute(5);" for 'v'), so makers with
// different tags can only agree on a common line, whatever numbers they draw.
class TLineMaker {
public:
  explicit TLineMaker(unsigned seed, char tag = 'v') : random_(seed), tag_(tag) {}
  std::string Line(bool mayBeCommon = true) {
    if (mayBeCommon && random_() % 5 == 0) return CommonLines[random_() % std::size(CommonLines)];
    return std::string("  ") + tag_ + "alue_" + std::to_string(random_() % 1000000000) + " = compute(" +
           std::to_string(random_() % 100000) + ");";
  }
  // Draws from the same generator as Line, so an extra call anywhere changes all the lines made
  // after it.
  unsigned Draw() { return static_cast<unsigned>(random_()); }

private:
  std::mt19937_64 random_;
  char tag_;
};

TLines MakeLines(std::size_t count, TLineMaker& maker) {
  TLines lines(count);
  for (auto& line : lines) line = maker.Line();
  return lines;
}

// The old and new lines of a pair of the kind, count old lines.
std::pair<TLines, TLines> MakePair(TPairKind kind, std::size_t count) {
  // Fixed seeds give each run of a build the same pair, which keeps timings comparable.
  TLineMaker maker(42);
  TLines oldLines = MakeLines(count, maker), newLines;
  switch (kind) {
    case TPairKind::pkReversed:
      // Every line still has its partner, but nearly unique lines in opposite order leave very
      // little that can be matched in sequence.
      newLines.assign(oldLines.rbegin(), oldLines.rend());
      break;
    case TPairKind::pkUnrelated: {
      // The other tag together with false rules out both ways of agreeing, so no old line occurs
      // among the new ones.
      TLineMaker other(43, 'w');
      for (std::size_t i = 0; i < count; ++i) newLines.push_back(other.Line(false));
      break;
    }
    case TPairKind::pkShared: {
      TLineMaker other(43, 'w');
      newLines = MakeLines(count, other);
      break;
    }
    case TPairKind::pkChanged5:
    case TPairKind::pkHalf: {
      // The draw is 0 to 99 and a line is kept from percent upwards: with 5, draws 0 to 4 lead to
      // an edit.
      const unsigned percent = kind == TPairKind::pkHalf ? 50 : 5;
      for (const auto& line : oldLines) {
        if (maker.Draw() % 100 >= percent) {
          newLines.push_back(line);
          continue;
        }
        // The three edits yield one, no and two new lines, so the new text stays about as long as
        // the old. Inserting keeps the old line, so only two edits in three lose one. New lines
        // come from the maker that made the old text, further along its sequence.
        switch (maker.Draw() % 3) {  // changed, deleted, or a line inserted after it
          case 0:
            newLines.push_back(maker.Line());
            break;
          case 1:
            break;
          default:
            newLines.push_back(line), newLines.push_back(maker.Line());
        }
      }
    }
  }
  return {std::move(oldLines), std::move(newLines)};
}

// The generated lines carry no terminator; each is hashed as ending in LF, on both sides alike, so
// endings never make a difference here.
std::uint64_t HashOf(const std::string& line) {
  return LineHash({{reinterpret_cast<const unsigned char*>(line.data()), line.size()}, TLineEnd::leLF});
}

// Hands the hashes to add in groups of TableLookAhead. The span points into the local array, which
// the next group overwrites, so add must be done with it on return.
template <typename TAdd>
void AddLines(const TLines& lines, TAdd add) {
  std::uint64_t batch[TableLookAhead];
  std::size_t size = 0;
  for (const auto& line : lines) {
    batch[size++] = HashOf(line);
    if (size == TableLookAhead) add(std::span(batch, size)), size = 0;
  }
  // The remainder; it is an empty span when the line count is a multiple of TableLookAhead, or
  // zero.
  add(std::span(batch, size));
}

// Holds references only, so both vectors must outlive it. Line numbers are used as zero-based
// indexes without a range check, and since any line can be reached at any time, there is nothing
// to rewind.
class TMemoryComparer final : public TLineComparer {
public:
  TMemoryComparer(const TLines& oldLines, const TLines& newLines) : old_(oldLines), new_(newLines) {}
  bool SameLines(std::int64_t oldLine, std::int64_t newLine) override { return old_[oldLine] == new_[newLine]; }
  void Rewind() override {}

private:
  const TLines& old_;
  const TLines& new_;
};

void DiffPair(benchmark::State& state, TPairKind kind) {
  const auto [oldLines, newLines] = MakePair(kind, static_cast<std::size_t>(state.range(0)));
  // Declared outside the loop so that the counters below can report the last iteration; the input
  // is the same in each.
  TLineDiffCounts counts;
  for (auto _ : state) {
    // A fresh differ each time, so allocation and hashing are part of the measured time, while
    // making the pair is not.
    TLineDiffer differ;
    differ.Reserve(static_cast<std::int64_t>(oldLines.size()), static_cast<std::int64_t>(newLines.size()));
    AddLines(oldLines, [&](std::span<const std::uint64_t> hashes) { differ.AddOldLines(hashes); });
    AddLines(newLines, [&](std::span<const std::uint64_t> hashes) { differ.AddNewLines(hashes); });
    TMemoryComparer comparer(oldLines, newLines);
    counts = differ.Diff(comparer);
    benchmark::DoNotOptimize(counts);
  }
  // Both sides count: 10000 reversed lines are 20000 items per iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(oldLines.size() + newLines.size()));
  state.counters["approximate"] = counts.Approximate;
  state.counters["same"] = static_cast<double>(counts.Same);
  state.counters["maxrss_MiB"] = MaxRssMiB();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(DiffPair, reversed, TPairKind::pkReversed)->Apply(Sizes);
BENCHMARK_CAPTURE(DiffPair, unrelated, TPairKind::pkUnrelated)->Apply(Sizes);
BENCHMARK_CAPTURE(DiffPair, shared, TPairKind::pkShared)->Apply(Sizes);
BENCHMARK_CAPTURE(DiffPair, changed5, TPairKind::pkChanged5)->Apply(Sizes);
BENCHMARK_CAPTURE(DiffPair, half, TPairKind::pkHalf)->Apply(Sizes);

// Matches the whole word, case included, and leaves kind untouched when it returns false.
bool ParseKind(const char* text, TPairKind& kind) {
  const std::pair<const char*, TPairKind> names[] = {{"reversed", TPairKind::pkReversed},
                                                     {"unrelated", TPairKind::pkUnrelated},
                                                     {"shared", TPairKind::pkShared},
                                                     {"changed5", TPairKind::pkChanged5},
                                                     {"half", TPairKind::pkHalf}};
  for (const auto& [name, value] : names)
    if (std::strcmp(text, name) == 0) return kind = value, true;
  return false;
}

int WritePair(double megabytes, TPairKind kind, const char* oldPath, const char* newPath) {
  // One megabyte gives 33003 old lines. The new file's size follows from the kind, and a size text
  // that is no number becomes 0 and yields two empty files.
  const auto lines = static_cast<std::size_t>(megabytes * 1e6 / 30.3);  // the lines average 30.3 bytes
  const auto [oldLines, newLines] = MakePair(kind, lines);
  for (const auto& [path, text] : {std::pair{oldPath, &oldLines}, std::pair{newPath, &newLines}}) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& line : *text) out << line << '\n';
    if (!out) return std::perror(path), 1;
  }
  return 0;
}

int DiffTwoFiles(const char* oldPath, const char* newPath) {
  std::string reason;
  auto oldFile = Platform::FileSystem().OpenRead(oldPath, reason);
  // The second file is opened only if the first was, so reason still holds the first failure and
  // one null check covers both.
  auto newFile = oldFile ? Platform::FileSystem().OpenRead(newPath, reason) : nullptr;
  if (!newFile) return std::fprintf(stderr, "%s\n", reason.c_str()), 1;
  const auto start = std::chrono::steady_clock::now();
  TLineDiffCounts counts;
  if (!DiffFiles({*oldFile, {}}, {*newFile, {}}, counts, reason))
    return std::fprintf(stderr, "%s\n", reason.c_str()), 1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("same %lld modified %lld added %lld removed %lld approximate %d  %.3f s  maxrss %.1f MiB\n",
              static_cast<long long>(counts.Same), static_cast<long long>(counts.Modified),
              static_cast<long long>(counts.Added), static_cast<long long>(counts.Removed), counts.Approximate ? 1 : 0,
              seconds, MaxRssMiB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TPairKind kind{};
  // An unknown kind makes this condition false, and the arguments then go to the benchmark
  // library.
  if (argc == 6 && std::strcmp(argv[1], "--write-pair") == 0 && ParseKind(argv[3], kind))
    return WritePair(std::atof(argv[2]), kind, argv[4], argv[5]);
  if (argc == 4 && std::strcmp(argv[1], "--files") == 0) return DiffTwoFiles(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so anything left over is a mistake and ends the run
  // before a long benchmark starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
