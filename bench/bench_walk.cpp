// Benchmark of the directory walk over a generated tree of 100 000 files (1 111
// directories: 10 x 10 x 10 below the root, 100 files in each of the 1 000 leaves), built
// once in the temporary directory and removed at the end. Reports files per second.
// BM_ListOnly reads every directory once through the platform and nothing else: the
// floor the walk is measured against.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "filesearch/Brix.DirWalk.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

constexpr int Fanout = 10;
constexpr int FilesPerLeaf = 100;
constexpr std::int64_t TreeFiles = std::int64_t{Fanout} * Fanout * Fanout * FilesPerLeaf;

struct TBenchTree {
  std::string Root;
  std::vector<std::string> Dirs;
};

TBenchTree& Tree() {
  static TBenchTree tree;
  return tree;
}

void BuildTree() {
  TBenchTree& tree = Tree();
  std::random_device random;
  tree.Root = (fs::temp_directory_path() / ("nolvex-bench-walk-" + std::to_string(random()))).string();
  const char* const exts[] = {".cpp", ".h", ".txt", ".md"};
  tree.Dirs.push_back(tree.Root);
  for (int a = 0; a < Fanout; ++a)
    for (int b = 0; b < Fanout; ++b)
      for (int c = 0; c < Fanout; ++c) {
        const std::string mid = tree.Root + "/Module" + std::to_string(a) + "/part_" + std::to_string(b);
        const std::string leaf = mid + "/src" + std::to_string(c);
        fs::create_directories(leaf);
        if (c == 0) {
          if (b == 0) tree.Dirs.push_back(tree.Root + "/Module" + std::to_string(a));
          tree.Dirs.push_back(mid);
        }
        tree.Dirs.push_back(leaf);
        for (int f = 0; f < FilesPerLeaf; ++f) std::ofstream(leaf + "/source_file_" + std::to_string(f) + exts[f % 4]);
      }
}

void BM_Walk(benchmark::State& state, const char* mask) {
  const unsigned workers = static_cast<unsigned>(state.range(0));
  std::int64_t found = 0;
  for (auto _ : state) {
    Brix::TStringArray names;
    Brix::FindFiles(mask, Tree().Root, names, {.RecurseDepth = 50, .WorkerCount = workers});
    found = static_cast<std::int64_t>(names.size());
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["found"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * TreeFiles);  // files walked, matched or not
}

void BM_ListOnly(benchmark::State& state) {
  Platform::TFileSystem& fsys = Platform::FileSystem();
  std::vector<Platform::TDirEntry> entries;
  for (auto _ : state) {
    for (const std::string& dir : Tree().Dirs) {
      entries.clear();
      fsys.ListDirectory(dir, entries);
    }
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * TreeFiles);
}

// Wall-clock time: the walk's own threads do part of the work.
BENCHMARK_CAPTURE(BM_Walk, all_files, "*")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Walk, headers_only, "*.h")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BuildTree();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Tree().Root, ignored);
  return 0;
}
