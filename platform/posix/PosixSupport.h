// platform/posix/PosixSupport.h: what the files of the POSIX body share: the reason text of
// an errno value, owners of a descriptor and of a directory stream, a time in nanoseconds,
// and the entry kinds of a mode and of a directory entry's d_type. Assumes POSIX.1-2008 and
// glibc's strerror_r (the GNU variant, which g++ selects by defining _GNU_SOURCE); d_type and
// its DT_ constants, which the BSDs and macOS have too. Inline where a walk calls it per entry.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/Platform.h"

namespace Platform::Posix {

// The system's description of an errno value ("No such file or directory").
std::string ErrnoText(int code);

class TFd {  // owns one descriptor; -1 means none
public:
  explicit TFd(int fd) noexcept : fd_(fd) {}
  TFd(TFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  TFd& operator=(TFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const noexcept { return fd_; }

private:
  int fd_;
};

class TDir {  // owns one DIR stream (and the descriptor it reads)
public:
  explicit TDir(DIR* dir) noexcept : dir_(dir) {}
  TDir(const TDir&) = delete;
  TDir& operator=(const TDir&) = delete;
  ~TDir() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  DIR* Get() const noexcept { return dir_; }

private:
  DIR* dir_;
};

// The directory of the file a thread opened last. The files of one directory come one
// after another, and opening them relative to it spares the kernel a walk of the whole
// path per file (a seventh of the time of counting a tree of small files). Path is empty
// while Fd is not known to be the directory named.
struct TLastDir {
  std::string Path;
  TFd Fd{-1};
  bool ExactSizes = false;
  TFileIdentity Identity;
  // The file system of the last device seen: asking it (statfs) takes a lock that all
  // threads contend on (ext4 sums per-CPU counters), and a tree seldom leaves its device.
  std::optional<std::uint64_t> Device;
  bool DeviceExactSizes = false;
};

// Gives the calling thread a TLastDir of its own while it lives, on the body's own stack;
// the thread starter holds one around each body. Released explicitly when it goes, and
// nothing per thread is left for the C library to destroy.
class TThreadFiles {
public:
  TThreadFiles() noexcept;
  ~TThreadFiles();
  TThreadFiles(const TThreadFiles&) = delete;
  TThreadFiles& operator=(const TThreadFiles&) = delete;

private:
  TLastDir lastDir_;
};

inline std::int64_t ToNs(const struct timespec& ts) {
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline TFileType TypeFromMode(mode_t mode) {
  if (S_ISREG(mode)) return TFileType::ftRegular;
  if (S_ISDIR(mode)) return TFileType::ftDirectory;
  if (S_ISLNK(mode)) return TFileType::ftLink;
  return TFileType::ftSpecial;
}

// The entry's own kind from a listing; ftNone when the file system does not say (DT_UNKNOWN).
inline TFileType TypeFromDirent(unsigned char type) {
  switch (type) {
    case DT_REG: return TFileType::ftRegular;
    case DT_DIR: return TFileType::ftDirectory;
    case DT_LNK: return TFileType::ftLink;
    case DT_UNKNOWN: return TFileType::ftNone;
    default: return TFileType::ftSpecial;
  }
}

}  // namespace Platform::Posix
