// platform/posix/Portable.cpp: the calls of OsCalls.h by POSIX.1-2008 alone, for a system
// that is not Linux. Assumes, beyond POSIX: struct dirent's d_type (glibc, musl, the BSDs and
// macOS have it; it may be DT_UNKNOWN), sysconf(_SC_NPROCESSORS_ONLN), and a pthread_self that
// is safe in a signal handler (POSIX does not list it; the usual ones read a thread register).
// What it gives up against Linux.cpp: a directory opened for lookups needs the right to read
// it where O_SEARCH is missing, no file system counts as exact-sized, the creation time is the
// change time, and the executable path is left to argv[0].
#include "platform/posix/OsCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/posix/PosixSupport.h"

namespace Platform {

namespace {

pthread_t signalThread{};
std::atomic<bool> signalThreadMarked{false};

// The kernel's name, as uname gives it ("Linux", "FreeBSD"), for the version line.
const std::string& SystemName() {
  static const std::string name = [] {
    struct utsname system {};
    return ::uname(&system) >= 0 ? std::string(system.sysname) : std::string("POSIX");
  }();
  return name;
}

}  // namespace

namespace OsCalls {

#ifdef O_SEARCH
const int DirLookupFlags = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
const int DirLookupFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The stream is opened on a copy of fd, which it closes; the two share the position, so a
// listing of fd starts at its beginning however often it is listed.
bool ReadEntries(int fd, std::vector<TDirEntry>& entries) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return false;
  const Posix::TDir stream(::fdopendir(copy));
  if (stream.Get() == nullptr) {
    ::close(copy);
    return false;
  }
  ::rewinddir(stream.Get());
  while (const struct dirent* entry = ::readdir(stream.Get())) {
    TDirEntry out;
    out.Name = entry->d_name;
    out.Type = Posix::TypeFromDirent(entry->d_type);
    if (out.Type == TFileType::ftNone) {
      struct stat st {};
      if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
      out.Type = Posix::TypeFromMode(st.st_mode);
    }
    entries.push_back(std::move(out));
  }
  return true;
}

bool HasExactSizes(int /*dirFd*/) { return false; }

bool StatAt(int at, const char* name, bool followLink, TFileStatus& status) {
  struct stat st {};
  if (::fstatat(at, name, &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return false;
  status.Type = Posix::TypeFromMode(st.st_mode);
  status.Size = status.Type == TFileType::ftRegular ? static_cast<std::int64_t>(st.st_size) : 0;
  status.LastAccessTimeNs = Posix::ToNs(st.st_atim);
  status.LastWriteTimeNs = Posix::ToNs(st.st_mtim);
  status.CreationTimeNs = Posix::ToNs(st.st_ctim);
  return true;
}

std::string OwnExecutablePath() { return {}; }

void MarkSignalThread() {
  signalThread = ::pthread_self();
  signalThreadMarked.store(true, std::memory_order_release);
}

bool OnSignalThread() {
  return signalThreadMarked.load(std::memory_order_acquire) && ::pthread_equal(::pthread_self(), signalThread) != 0;
}

}  // namespace OsCalls

std::string_view OsShortName() { return SystemName(); }
std::string_view OsName() { return SystemName(); }

void UseOwnFileContext() {}  // threads share the process's descriptor table here

unsigned AvailableCpuCount() {
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1U;
}

}  // namespace Platform
