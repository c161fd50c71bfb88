// Benchmarks of the line counter: the kernels on a buffer in cache (each kernel, UTF-8 and
// UTF-16), and CountLines on generated files in the page cache with one and several
// threads. Every run reports MB/s and the process's peak resident memory (maxrss_MiB).
// The file size is NOLVEX_BENCH_FILE_MB (default 256); the files live in the temp
// directory only while the benchmark runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_text.h"
#include "linecount/Nolvex.LineCounter.h"
#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.LineTally.h"

namespace {

using namespace Nolvex;

using NolvexBench::TContent;

// About 256 KiB of text (fits the core's cache, keeps the benchmark's own memory small).
std::string MakeChunk(TContent content) { return NolvexBench::MakeText(content, std::size_t{256} << 10); }

double MaxRssMiB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void KernelThroughput(benchmark::State& state, TContent content, TLineKernel kernel) {
  if (!IsLineKernelAvailable(kernel)) {
    state.SkipWithError("kernel not available on this CPU");
    return;
  }
  const std::string text = MakeChunk(content);
  const TTextEncoding encoding = content == TContent::cUtf16 ? TTextEncoding::teUtf16LE : TTextEncoding::teUtf8;
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  for (auto _ : state) {
    TLineSummary summary = ScanLineUnits(bytes, encoding, kernel);
    benchmark::DoNotOptimize(summary);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["maxrss_MiB"] = MaxRssMiB();
}

// One generated file per content, written in 256 KiB pieces (never held whole), removed at exit.
class TBenchFiles {
public:
  ~TBenchFiles() {
    std::error_code ignored;
    for (const auto& path : paths_) std::filesystem::remove(path, ignored);
  }
  const std::string& Get(TContent content) {
    auto& path = paths_[static_cast<int>(content)];
    if (!path.empty()) return path;
    const char* sizeText = std::getenv("NOLVEX_BENCH_FILE_MB");
    const std::int64_t megabytes = sizeText != nullptr ? std::atoll(sizeText) : 256;
    path = (std::filesystem::temp_directory_path() / ("nolvex-bench-" + std::to_string(std::random_device{}()) + "-" +
                                                      std::to_string(static_cast<int>(content)) + ".txt"))
               .string();
    const std::string chunk = MakeChunk(content);
    std::ofstream out(path, std::ios::binary);
    if (content == TContent::cUtf16) out << "\xFF\xFE";
    for (std::int64_t written = 0; written < megabytes << 20; written += static_cast<std::int64_t>(chunk.size()))
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return path;
  }

private:
  std::string paths_[3];
};

TBenchFiles& BenchFiles() {
  static TBenchFiles files;
  return files;
}

void CountFile(benchmark::State& state, TContent content) {
  const std::string& path = BenchFiles().Get(content);
  const auto threads = static_cast<unsigned>(state.range(0));
  TFileStats stats;
  CountLines(path, stats, {.Threads = threads});  // into the page cache before timing
  for (auto _ : state) {
    stats.Clear();
    CountLines(path, stats, {.Threads = threads});
    benchmark::DoNotOptimize(stats);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stats.Size);
  state.counters["lines"] = static_cast<double>(stats.Lines);
  state.counters["maxrss_MiB"] = MaxRssMiB();
}

void BM_KernelLfAvx2(benchmark::State& s) { KernelThroughput(s, TContent::cLf, TLineKernel::lkAvx2); }
void BM_KernelLfSse2(benchmark::State& s) { KernelThroughput(s, TContent::cLf, TLineKernel::lkSse2); }
void BM_KernelLfPortable(benchmark::State& s) { KernelThroughput(s, TContent::cLf, TLineKernel::lkPortable); }
void BM_KernelCrLfAvx2(benchmark::State& s) { KernelThroughput(s, TContent::cCrLf, TLineKernel::lkAvx2); }
void BM_KernelUtf16Avx2(benchmark::State& s) { KernelThroughput(s, TContent::cUtf16, TLineKernel::lkAvx2); }
void BM_KernelUtf16Sse2(benchmark::State& s) { KernelThroughput(s, TContent::cUtf16, TLineKernel::lkSse2); }
void BM_KernelUtf16Portable(benchmark::State& s) { KernelThroughput(s, TContent::cUtf16, TLineKernel::lkPortable); }
void BM_KernelLfNeon(benchmark::State& s) { KernelThroughput(s, TContent::cLf, TLineKernel::lkNeon); }
void BM_KernelCrLfNeon(benchmark::State& s) { KernelThroughput(s, TContent::cCrLf, TLineKernel::lkNeon); }
void BM_KernelUtf16Neon(benchmark::State& s) { KernelThroughput(s, TContent::cUtf16, TLineKernel::lkNeon); }
BENCHMARK(BM_KernelLfAvx2);
BENCHMARK(BM_KernelLfSse2);
BENCHMARK(BM_KernelLfPortable);
BENCHMARK(BM_KernelCrLfAvx2);
BENCHMARK(BM_KernelUtf16Avx2);
BENCHMARK(BM_KernelUtf16Sse2);
BENCHMARK(BM_KernelUtf16Portable);
BENCHMARK(BM_KernelLfNeon);
BENCHMARK(BM_KernelCrLfNeon);
BENCHMARK(BM_KernelUtf16Neon);

void BM_CountLinesLf(benchmark::State& s) { CountFile(s, TContent::cLf); }
void BM_CountLinesCrLf(benchmark::State& s) { CountFile(s, TContent::cCrLf); }
void BM_CountLinesUtf16(benchmark::State& s) { CountFile(s, TContent::cUtf16); }
BENCHMARK(BM_CountLinesLf)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountLinesCrLf)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountLinesUtf16)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
