// Benchmark of the git readers on a repository of 50 000 distinct files of about 2.4 KB in
// 500 directories, made once with the git command in the temporary directory (or the work
// tree NOLVEX_BENCH_GIT_REPO names, e.g. a clone of the 200 000-file tree) and removed at
// the end. Compares the index read directly with `git ls-files`, lists HEAD, and reads every
// blob of HEAD through 1, 4 or 8 cat-file processes at once (the reader is one process each).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gitrepo/Brix.GitIndex.h"
#include "gitrepo/Brix.GitRevision.h"

namespace {

namespace fs = std::filesystem;

constexpr int Dirs = 500;
constexpr int FilesPerDir = 100;

std::string& RepoRoot() {
  static std::string root;
  return root;
}

// prefix and n as one name (appended: GCC 12 warns falsely on "literal" + std::string).
std::string Numbered(const char* prefix, int n, const char* suffix = "") {
  std::string name = prefix;
  name.append(std::to_string(n)).append(suffix);
  return name;
}

bool BuildRepo() {
  std::random_device random;
  RepoRoot() = (fs::temp_directory_path() / Numbered("nolvex-bench-git-", static_cast<int>(random() >> 1))).string();
  std::string line;
  for (int i = 0; i < 40; ++i) line.append("int value_").append(std::to_string(i)).append(" = compute(alpha, beta);\n");
  for (int d = 0; d < Dirs; ++d) {
    const fs::path dir = fs::path(RepoRoot()) / Numbered("d", d / 20) / Numbered("s", d);
    fs::create_directories(dir);
    for (int f = 0; f < FilesPerDir; ++f) {
      std::ofstream(dir / Numbered("f", f, ".c")) << "// file " << d << "/" << f << "\n" << line;
    }
  }
  std::string git = "git -C '";
  git.append(RepoRoot()).append("' -c user.name=B -c user.email=b@example.org ");
  std::string command;
  for (const char* step : {"init -q", "config gc.auto 0", "add -A", "commit -q -m bench", "gc -q"}) {
    if (!command.empty()) command.append(" && ");
    command.append(git).append(step);
  }
  return std::system(command.c_str()) == 0;
}

void BM_IndexDirect(benchmark::State& state) {
  const Brix::TGitRepository repository = *Brix::FindRepository(RepoRoot());
  std::string error;
  for (auto _ : state) {
    Brix::TTrackedPaths paths;
    if (!Brix::ReadTrackedPaths(repository, paths, error)) state.SkipWithError(error.c_str());
    state.counters["paths"] = static_cast<double>(paths.Size());
  }
}

void BM_IndexGitLsFiles(benchmark::State& state) {
  const Brix::TGitRepository repository = *Brix::FindRepository(RepoRoot());
  std::string error;
  for (auto _ : state) {
    Brix::TTrackedPaths paths;
    if (!Brix::ListTrackedPathsWithGit(repository, paths, error)) state.SkipWithError(error.c_str());
    state.counters["paths"] = static_cast<double>(paths.Size());
  }
}

std::vector<Brix::TRevisionFile> ListHead(Brix::TRevisionReader& reader, std::string& error) {
  std::string commit;
  std::vector<Brix::TRevisionFile> files;
  if (!reader.Open(RepoRoot(), error) || !reader.ResolveCommit("HEAD", commit, error) ||
      !reader.ListFiles(commit, files, error)) {
    files.clear();
  }
  return files;
}

void BM_ListHead(benchmark::State& state) {
  for (auto _ : state) {
    Brix::TRevisionReader reader;
    std::string error;
    if (ListHead(reader, error).empty()) state.SkipWithError(error.c_str());
  }
}

// Every blob of HEAD, split round robin among state.range(0) streams on as many threads.
void BM_ReadHead(benchmark::State& state) {
  Brix::TRevisionReader reader;
  std::string error;
  const std::vector<Brix::TRevisionFile> files = ListHead(reader, error);
  if (files.empty()) state.SkipWithError(error.c_str());
  const auto streams = static_cast<std::size_t>(state.range(0));
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::int64_t> read(streams, 0);
    std::vector<std::thread> threads;
    for (std::size_t s = 0; s < streams; ++s) {
      threads.emplace_back([&, s] {
        std::vector<std::string> ids;
        for (std::size_t i = s; i < files.size(); i += streams) ids.push_back(files[i].BlobId);
        Brix::TBlobStream stream;
        std::string failure;
        std::vector<char> piece(65536);
        std::int64_t size = 0;
        if (!stream.Start(reader.Repository().WorkTree, ids, failure)) return;
        while (stream.Next(size, failure)) {
          for (std::int64_t n; (n = stream.Read(piece.data(), piece.size(), failure)) > 0;) read[s] += n;
        }
        if (!stream.Finish(failure)) read[s] = -1;
      });
    }
    for (std::thread& t : threads) t.join();
    for (const std::int64_t r : read) {
      if (r < 0) state.SkipWithError("a stream failed");
      bytes += r;
    }
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
}

}  // namespace

BENCHMARK(BM_IndexDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexGitLsFiles)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListHead)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHead)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* given = std::getenv("NOLVEX_BENCH_GIT_REPO");
  const bool made = given == nullptr;
  const bool ready = made ? BuildRepo() : !(RepoRoot() = given).empty();
  if (ready) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (made) {
    std::error_code ignored;
    fs::remove_all(RepoRoot(), ignored);
  }
  return ready ? 0 : 1;
}
