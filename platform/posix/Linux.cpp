// platform/posix/Linux.cpp: the calls of the POSIX body that only Linux has (see OsCalls.h).
// Assumes Linux 4.11 or later (statx; O_PATH, unshare(CLONE_FILES), the keep-capabilities
// prctl, sched_getaffinity and the file system magic numbers of <linux/magic.h> are older) and
// glibc 2.30 or later (the getdents64 and gettid wrappers). A sandbox may refuse unshare and
// prctl, which then only cost speed; d_type may be DT_UNKNOWN (some file systems never fill
// it); /proc may be missing (the executable path is then argv[0]).
#include "platform/posix/OsCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/posix/PosixSupport.h"

namespace Platform {

namespace OsCalls {

namespace {

std::atomic<pid_t> signalThreadId{0};

}  // namespace

// O_PATH needs neither the right to read the directory nor a read-ahead.
const int DirLookupFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Read by getdents64 in 32 KiB blocks: no stream to set up per directory, so no further
// descriptor or lookup.
bool ReadEntries(int fd, std::vector<TDirEntry>& entries) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return false;
  constexpr std::size_t blockSize = 32 * 1024;
  const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
  for (;;) {
    const ssize_t size = ::getdents64(fd, block.get(), blockSize);
    if (size < 0 && errno == EINTR) continue;
    if (size <= 0) return true;  // the end, or a failure half-way: what was read stays
    for (ssize_t at = 0; at < size;) {
      const char* record = block.get() + at;
      unsigned short length = 0;
      unsigned char kind = DT_UNKNOWN;
      std::memcpy(&length, record + offsetof(struct dirent64, d_reclen), sizeof length);
      std::memcpy(&kind, record + offsetof(struct dirent64, d_type), sizeof kind);
      const char* name = record + offsetof(struct dirent64, d_name);
      at += length;
      TDirEntry out;
      out.Name = name;
      out.Type = Posix::TypeFromDirent(kind);
      if (out.Type == TFileType::ftNone) {
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
        out.Type = Posix::TypeFromMode(st.st_mode);
      }
      entries.push_back(std::move(out));
    }
  }
}

// /proc, sysfs and network file systems are not among these.
bool HasExactSizes(int dirFd) {
  struct statfs fs {};
  if (::fstatfs(dirFd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

bool StatAt(int at, const char* name, bool followLink, TFileStatus& status) {
  struct statx stx {};
  const int flags = followLink ? 0 : AT_SYMLINK_NOFOLLOW;
  const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;
  if (::statx(at, name, flags, mask, &stx) != 0) return false;
  status.Type = Posix::TypeFromMode(stx.stx_mode);
  status.Size = status.Type == TFileType::ftRegular ? static_cast<std::int64_t>(stx.stx_size) : 0;
  auto ns = [&](unsigned bit, const struct statx_timestamp& t) {
    if ((stx.stx_mask & bit) == 0) return UnknownTimeNs;
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  status.LastAccessTimeNs = ns(STATX_ATIME, stx.stx_atime);
  status.LastWriteTimeNs = ns(STATX_MTIME, stx.stx_mtime);
  status.CreationTimeNs =
      (stx.stx_mask & STATX_BTIME) != 0 ? ns(STATX_BTIME, stx.stx_btime) : ns(STATX_CTIME, stx.stx_ctime);
  return true;
}

std::string OwnExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n > 0 && static_cast<std::size_t>(n) < buffer.size()) {
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
  }
  return {};
}

void MarkSignalThread() { signalThreadId.store(::gettid(), std::memory_order_relaxed); }
bool OnSignalThread() { return ::gettid() == signalThreadId.load(std::memory_order_relaxed); }

}  // namespace OsCalls

std::string_view OsShortName() { return "Linux"; }
std::string_view OsName() { return "Linux"; }

void UseOwnFileContext() {
  // Refused in some sandboxes: the shared table then only costs speed.
  (void)::unshare(CLONE_FILES);
  // Each open takes a reference to the opener's credentials and each close drops it, so
  // threads sharing one record bounce its count between CPUs (200 000 small files, 15
  // threads: 0.100 s shared, 0.085 s own). Setting the keep-capabilities flag to the value
  // it has gives the thread its own copy, the same in every right.
  const int keepCaps = ::prctl(PR_GET_KEEPCAPS, 0, 0, 0, 0);
  if (keepCaps >= 0) (void)::prctl(PR_SET_KEEPCAPS, keepCaps, 0, 0, 0);
}

unsigned AvailableCpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1U;
}

}  // namespace Platform
