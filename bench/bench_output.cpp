// Benchmarks of the report writers: one file record written per iteration into a sink that
// discards the bytes, and the heap allocations each record costs once the writer's buffer
// has grown (counted by the replaced global operator new of this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/Nolvex.ReportWriter.h"
#include "console/Brix.ConsoleApp.h"
#include "console/Brix.Output.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// GCC takes the free below for a mismatch with the replaced new it cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A typical name of a 200 000-file tree, and one that needs escapes and U+FFFD.
const std::string PlainName = "/home/user/src/project/module07/sub3/file_000123.txt";
const std::string HostileName = "/home/user/src/\"quoted\"\\dir\t/\xff\xfe name \xE2\x80\xA8.txt";

template <typename TMakeWriter>
void WriteFiles(benchmark::State& state, const std::string& name, TMakeWriter makeWriter) {
  Brix::TOutputWriter& out = Brix::StdOutput();
  Brix::TWriteSink previous = out.SetSink([](std::string_view, std::string&) { return Platform::TWriteResult::wrOk; });
  {
    auto writer = makeWriter();
    const Nolvex::TFileStats stats{12345, 321, 40, 281};
    std::size_t index = 1;
    writer->File({.Index = index++, .Name = name, .Stats = stats});  // the buffers grow once
    const long long before = allocations.load();
    for (auto _ : state) writer->File({.Index = index++, .Name = name, .Stats = stats});
    state.counters["allocs_per_file"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
  }
  out.Flush();
  out.SetSink(std::move(previous));
}

void BM_JsonFile(benchmark::State& state) {
  WriteFiles(state, state.range(0) ? HostileName : PlainName,
             [] { return std::make_unique<Nolvex::TJsonReportWriter>(Nolvex::TReportSettings{}); });
}
BENCHMARK(BM_JsonFile)->Arg(0)->Arg(1);

void BM_CsvFile(benchmark::State& state) {
  WriteFiles(state, state.range(0) ? HostileName : PlainName,
             [] { return std::make_unique<Nolvex::TCsvReportWriter>(Nolvex::TReportSettings{}); });
}
BENCHMARK(BM_CsvFile)->Arg(0)->Arg(1);

void BM_TextFile(benchmark::State& state) {
  Brix::TBrixConsoleApp app("TApp", {});
  WriteFiles(state, PlainName, [&app] {
    auto writer = std::make_unique<Nolvex::TTextReportWriter>(app, Nolvex::TReportSettings{});
    writer->Begin(200000);
    return writer;
  });
}
BENCHMARK(BM_TextFile);

}  // namespace

BENCHMARK_MAIN();
