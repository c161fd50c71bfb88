// bench/bench_floor.cpp: the kernel's floor for counting a tree of small files, to hold
// nolvex's run against. Lists the tree first (untimed), then times only a bare loop of
// openat (relative to the file's directory), read until a short read, close, on N threads
// that each have a descriptor table of their own, claiming 8 files at a time; with "own",
// each thread also takes a copy of the credentials of its own, as nolvex's workers do.
//   bench_floor DIR [THREADS [own]]   prints: files, bytes, seconds
// Linux only: it calls the OS directly, as the platform layer does.
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TFloorFile {
  std::string Dir;
  std::string Name;
};

std::vector<TFloorFile> ListTree(const std::filesystem::path& root) {
  std::vector<TFloorFile> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files.push_back({entry.path().parent_path().string(), entry.path().filename().string()});
  std::sort(files.begin(), files.end(),
            [](const TFloorFile& a, const TFloorFile& b) { return a.Dir != b.Dir ? a.Dir < b.Dir : a.Name < b.Name; });
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_floor DIR [THREADS [own]]\n");
    return 2;
  }
  const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 12U;
  const bool ownCredentials = argc > 3 && std::strcmp(argv[3], "own") == 0;
  const std::vector<TFloorFile> files = ListTree(argv[1]);
  std::atomic<std::size_t> next{0};
  std::atomic<long long> bytes{0};
  const auto start = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < std::max(threads, 1U); ++t) {
      pool.emplace_back([&] {
        ::unshare(CLONE_FILES);
        if (ownCredentials) ::prctl(PR_SET_KEEPCAPS, ::prctl(PR_GET_KEEPCAPS, 0, 0, 0, 0), 0, 0, 0);
        std::vector<char> buffer(1 << 20);
        std::string lastDir;
        int dirFd = -1;
        long long mine = 0;
        for (std::size_t first = next.fetch_add(8); first < files.size(); first = next.fetch_add(8)) {
          for (std::size_t i = first; i < std::min(first + 8, files.size()); ++i) {
            if (dirFd < 0 || lastDir != files[i].Dir) {
              if (dirFd >= 0) ::close(dirFd);
              dirFd = ::open(files[i].Dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
              lastDir = files[i].Dir;
            }
            const int fd = ::openat(dirFd, files[i].Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (fd < 0) continue;
            for (;;) {
              const ssize_t n = ::read(fd, buffer.data(), buffer.size());
              if (n > 0) mine += n;
              if (n < static_cast<ssize_t>(buffer.size())) break;
            }
            ::close(fd);
          }
        }
        if (dirFd >= 0) ::close(dirFd);
        bytes += mine;
      });
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu %lld %.4f\n", files.size(), bytes.load(), seconds);
  return 0;
}
