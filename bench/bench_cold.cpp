// bench/bench_cold.cpp: blocking threads against io_uring for reading a tree of small files
// when the page cache misses, where what counts is how many opens and reads are in flight.
// Lists the tree first (untimed, sorted by directory then name, the order nolvex counts
// in), then times only reading every file in that order, in one of these modes:
//   bench_cold DIR threads N [CLAIM]  N blocking threads, each with a descriptor table of
//                                     its own, claiming CLAIM (8) consecutive files: openat
//                                     relative to the directory, read until a short read, close
//   bench_cold DIR uring Q [T [W]]    T threads (1), each with a ring keeping Q files in
//                                     flight: a linked close of the slot's last file, openat
//                                     to the slot's direct descriptor, read; one submit a
//                                     batch; W caps the ring's blocking kernel workers
//   bench_cold DIR uring-split Q [T [W]]  the same, but each read submitted when its open
//                                     completes
// prints: files, bytes, seconds (the bytes must agree between the modes).
// Linux only, built when liburing is found: it calls the OS directly.
#include <fcntl.h>
#include <liburing.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct TColdFile {
  std::uint32_t Dir;  // index into TColdTree::Dirs
  std::string Name;
};

struct TColdTree {
  std::vector<std::string> Dirs;
  std::vector<TColdFile> Files;
};

TColdTree ListTree(const std::filesystem::path& root) {
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      found.emplace_back(entry.path().parent_path().string(), entry.path().filename().string());
  std::sort(found.begin(), found.end());
  TColdTree tree;
  for (auto& [dir, name] : found) {
    if (tree.Dirs.empty() || tree.Dirs.back() != dir) tree.Dirs.push_back(dir);
    tree.Files.push_back({static_cast<std::uint32_t>(tree.Dirs.size() - 1), std::move(name)});
  }
  return tree;
}

// Hands out consecutive runs of files to the threads.
class TClaimer {
public:
  TClaimer(std::size_t count, std::size_t run) : count_(count), run_(std::max<std::size_t>(run, 1)) {}
  // The next run [first, last), or false when every file is taken.
  bool Claim(std::size_t& first, std::size_t& last) {
    first = next_.fetch_add(run_);
    last = std::min(first + run_, count_);
    return first < count_;
  }

private:
  std::atomic<std::size_t> next_{0};
  std::size_t count_;
  std::size_t run_;
};

// One thread's O_PATH descriptors of the directories it has files open in; each is closed
// when its last file is done and the thread has moved on to another directory.
class TDirFds {
public:
  explicit TDirFds(const TColdTree& tree) : tree_(tree), fds_(tree.Dirs.size(), -1), users_(tree.Dirs.size(), 0) {}
  ~TDirFds() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  TDirFds(const TDirFds&) = delete;
  TDirFds& operator=(const TDirFds&) = delete;
  // The directory's descriptor for one more file in it.
  int Acquire(std::uint32_t dir) {
    if (dir != current_) {
      if (current_ != None) Release(current_);
      current_ = dir;
      ++users_[dir];  // the thread's own hold while it starts files here
    }
    if (fds_[dir] < 0) fds_[dir] = ::open(tree_.Dirs[dir].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ++users_[dir];
    return fds_[dir];
  }
  void Release(std::uint32_t dir) {
    if (--users_[dir] == 0 && fds_[dir] >= 0) {
      ::close(fds_[dir]);
      fds_[dir] = -1;
    }
  }

private:
  static constexpr std::uint32_t None = ~std::uint32_t{0};
  const TColdTree& tree_;
  std::vector<int> fds_;
  std::vector<std::uint32_t> users_;
  std::uint32_t current_ = None;
};

long long ReadWithThread(const TColdTree& tree, TClaimer& claimer) {
  ::unshare(CLONE_FILES);
  std::vector<char> buffer(1 << 20);
  TDirFds dirs(tree);
  long long bytes = 0;
  for (std::size_t first, last; claimer.Claim(first, last);) {
    for (std::size_t i = first; i < last; ++i) {
      const TColdFile& file = tree.Files[i];
      const int fd = ::openat(dirs.Acquire(file.Dir), file.Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd >= 0) {
        for (;;) {
          const ssize_t n = ::read(fd, buffer.data(), buffer.size());
          if (n > 0) bytes += n;
          if (n < static_cast<ssize_t>(buffer.size())) break;
        }
        ::close(fd);
      }
      dirs.Release(file.Dir);
    }
  }
  return bytes;
}

// What a completion is for: the low 32 bits of its user data are the slot.
enum class TColdOp : std::uint64_t { coRead = 1, coOpen = 2, coLastClose = 3, coOther = 4 };

std::uint64_t Tag(TColdOp op, std::size_t slot) { return (static_cast<std::uint64_t>(op) << 32) | slot; }

struct TRingOptions {
  unsigned Depth = 64;     // files in flight
  bool SplitRead = false;  // the read submitted when the open completes, not linked to it
  unsigned IoWorkers = 0;  // the ring's cap on blocking kernel workers; 0: the kernel's own
};

// One thread's ring. Slot s owns direct descriptor s and buffer s; a slot whose file is
// done starts its next file with one linked chain: close s, openat into s, read s. Hard
// links, since a short read (the usual end of a small file) would cancel a soft link's
// rest. Only the reads post completions when they succeed. An open that misses the cache
// goes to one of the kernel's blocking workers, and a read linked behind it runs there
// too; split, the read is submitted on the open's completion and waits without a thread.
class TColdRing {
public:
  static constexpr unsigned BufferSize = 64 * 1024;

  TColdRing(const TColdTree& tree, TClaimer& claimer, const TRingOptions& options)
      : tree_(tree),
        claimer_(claimer),
        options_(options),
        dirs_(tree),
        slots_(options.Depth),
        buffers_(std::size_t{options.Depth} * BufferSize) {}
  ~TColdRing() {
    if (ready_) ::io_uring_queue_exit(&ring_);
  }
  TColdRing(const TColdRing&) = delete;
  TColdRing& operator=(const TColdRing&) = delete;

  // The bytes of every file claimed, or -1 when the ring cannot be set up.
  long long Run() {
    const unsigned depth = static_cast<unsigned>(slots_.size());
    int failed = ::io_uring_queue_init(depth * 4, &ring_, 0);
    if (failed != 0) return Fail("io_uring_queue_init", failed);
    ready_ = true;
    if ((failed = ::io_uring_register_files_sparse(&ring_, depth)) != 0)
      return Fail("io_uring_register_files_sparse", failed);
    unsigned workers[2] = {options_.IoWorkers, options_.IoWorkers};  // bounded, unbounded
    if (options_.IoWorkers != 0 && (failed = ::io_uring_register_iowq_max_workers(&ring_, workers)) != 0)
      return Fail("io_uring_register_iowq_max_workers", failed);
    unsigned busy = 0;
    for (unsigned s = 0; s < depth; ++s)
      if (StartNext(s, false)) ++busy;
    while (busy > 0) {
      if ((failed = ::io_uring_submit_and_wait(&ring_, 1)) < 0) return Fail("io_uring_submit_and_wait", failed);
      unsigned head;
      unsigned seen = 0;
      io_uring_cqe* cqe;
      io_uring_for_each_cqe(&ring_, head, cqe) {
        ++seen;
        const auto s = static_cast<unsigned>(cqe->user_data & 0xffffffffU);
        const int result = cqe->res;
        switch (static_cast<TColdOp>(cqe->user_data >> 32)) {
          case TColdOp::coRead:
            if (result > 0) bytes_ += result;
            if (result != static_cast<int>(BufferSize)) {
              FileDone(s);
              break;
            }
            slots_[s].Offset += BufferSize;
            PrepRead(s);
            break;
          case TColdOp::coOpen:
            if (result < 0) FileDone(s);
            else PrepRead(s);
            break;
          case TColdOp::coLastClose:
            --busy;
            break;
          case TColdOp::coOther:
            break;  // a linked open or close that failed: the read behind it fails too
        }
      }
      ::io_uring_cq_advance(&ring_, seen);
    }
    return bytes_;
  }

private:
  struct TSlot {
    std::size_t File = 0;
    std::uint64_t Offset = 0;
  };

  // Slot s takes the next claimed file, or closes when none is left.
  void FileDone(unsigned s) {
    dirs_.Release(tree_.Files[slots_[s].File].Dir);
    if (StartNext(s, true)) return;
    io_uring_sqe* sqe = Sqe();
    ::io_uring_prep_close_direct(sqe, s);
    sqe->user_data = Tag(TColdOp::coLastClose, s);
  }

  // The next claimed file into slot s, closing the slot's last file first; false when none is left.
  bool StartNext(unsigned s, bool closeFirst) {
    if (next_ >= last_ && !claimer_.Claim(next_, last_)) return false;
    const TColdFile& file = tree_.Files[next_];
    slots_[s] = {next_++, 0};
    if (closeFirst) {
      io_uring_sqe* sqe = Sqe();
      ::io_uring_prep_close_direct(sqe, s);
      sqe->flags |= IOSQE_IO_HARDLINK | IOSQE_CQE_SKIP_SUCCESS;
      sqe->user_data = Tag(TColdOp::coOther, s);
    }
    io_uring_sqe* sqe = Sqe();
    // No O_CLOEXEC (a direct descriptor refuses it) and no O_NONBLOCK (it would turn a
    // read that misses the cache into EAGAIN instead of a wait).
    ::io_uring_prep_openat_direct(sqe, dirs_.Acquire(file.Dir), file.Name.c_str(), O_RDONLY | O_NOCTTY, 0, s);
    if (options_.SplitRead) {
      sqe->user_data = Tag(TColdOp::coOpen, s);
      return true;
    }
    sqe->flags |= IOSQE_IO_HARDLINK | IOSQE_CQE_SKIP_SUCCESS;
    sqe->user_data = Tag(TColdOp::coOther, s);
    PrepRead(s);
    return true;
  }

  void PrepRead(unsigned s) {
    io_uring_sqe* sqe = Sqe();
    ::io_uring_prep_read(sqe, static_cast<int>(s), &buffers_[std::size_t{s} * BufferSize], BufferSize,
                         slots_[s].Offset);
    sqe->flags |= IOSQE_FIXED_FILE;
    sqe->user_data = Tag(TColdOp::coRead, s);
  }

  // A free submission entry; the queue holds four a slot and a batch needs three, so a
  // full queue only happens mid-batch, and submitting frees it.
  io_uring_sqe* Sqe() {
    io_uring_sqe* sqe = ::io_uring_get_sqe(&ring_);
    if (sqe == nullptr) {
      ::io_uring_submit(&ring_);
      sqe = ::io_uring_get_sqe(&ring_);
    }
    return sqe;
  }

  static long long Fail(const char* what, int result) {
    std::fprintf(stderr, "bench_cold: %s: %s\n", what, std::strerror(-result));
    return -1;
  }

  const TColdTree& tree_;
  TClaimer& claimer_;
  TRingOptions options_;
  TDirFds dirs_;
  std::vector<TSlot> slots_;
  std::vector<char> buffers_;
  io_uring ring_{};
  bool ready_ = false;
  long long bytes_ = 0;
  std::size_t next_ = 0;  // the claimed run not yet started: [next_, last_)
  std::size_t last_ = 0;
};

long long ReadWithRing(const TColdTree& tree, TClaimer& claimer, const TRingOptions& options) {
  ::unshare(CLONE_FILES);
  TColdRing ring(tree, claimer, options);
  return ring.Run();
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_cold DIR threads N [CLAIM] | bench_cold DIR uring|uring-split Q [THREADS [WORKERS]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string mode = argv[2];
  const unsigned count = static_cast<unsigned>(std::atoi(argv[3]));
  const unsigned extra = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 0;
  const bool uring = mode == "uring" || mode == "uring-split";
  if ((mode != "threads" && !uring) || count == 0) return Usage();
  const unsigned threads = uring ? std::max(extra, 1U) : count;
  const TRingOptions ring{count, mode == "uring-split", argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 0U};
  TColdTree tree;
  try {
    tree = ListTree(argv[1]);
  } catch (const std::filesystem::filesystem_error& error) {
    std::fprintf(stderr, "bench_cold: %s\n", error.what());
    return 2;
  }
  TClaimer claimer(tree.Files.size(), uring || extra == 0 ? 8 : extra);
  std::atomic<long long> bytes{0};
  std::atomic<bool> failed{false};
  const auto start = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        const long long mine = uring ? ReadWithRing(tree, claimer, ring) : ReadWithThread(tree, claimer);
        if (mine < 0) failed = true;
        else bytes += mine;
      });
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (failed) return 1;
  std::printf("%zu %lld %.4f\n", tree.Files.size(), bytes.load(), seconds);
  return 0;
}
