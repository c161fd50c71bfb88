// platform/posix/Platform.cpp: the POSIX body of the platform layer.
// Assumes POSIX.1-2008 and Linux (statx for birth times, /proc/self/exe,
// sched_getaffinity); d_type may be DT_UNKNOWN and is then resolved by fstatat.
#include "platform/Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <spawn.h>
#include <linux/magic.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

extern char** environ;

namespace Platform {

namespace {

std::string ErrnoText(int code) {
  char buffer[256];
  // The GNU variant may return a static string instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text != nullptr ? std::string(text) : std::string("Unknown error");
}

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

class TDir {  // owns one DIR stream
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

// A path the OS takes in one piece (shorter than PATH_MAX) is used as it is. A longer one
// is looked up in pieces: each leading run of whole components shorter than PATH_MAX is
// opened as a directory relative to the one before (links followed, as the lookup of the
// whole path would follow them), and the rest is left for the caller to use relative to it.
//   "/a/b" -> (AT_FDCWD, "/a/b")        a 9 000-byte path -> (fd of its first ~4 000 bytes, ...)
class TAtPath {
public:
  explicit TAtPath(const std::string& path) : rest_(path.c_str()) {
    std::size_t from = 0;
    while (path.size() - from >= PATH_MAX) {
      const std::size_t cut = path.rfind('/', from + PATH_MAX - 1);
      if (cut == std::string::npos || cut < from) {  // a component longer than PATH_MAX
        errno = ENAMETOOLONG;
        failed_ = true;
        return;
      }
      const std::string prefix = cut == from ? std::string("/") : path.substr(from, cut - from);
      const int fd = ::openat(At(), prefix.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        failed_ = true;
        return;
      }
      dir_ = TFd(fd);
      from = cut + 1;
      while (from < path.size() && path[from] == '/') ++from;
    }
    rest_ = path.c_str() + from;
    if (*rest_ == '\0') rest_ = ".";
  }
  // False when a piece could not be opened; errno then says why.
  bool Ok() const noexcept { return !failed_; }
  int At() const noexcept { return dir_.Get() >= 0 ? dir_.Get() : AT_FDCWD; }
  const char* Rest() const noexcept { return rest_; }

private:
  TFd dir_{-1};
  const char* rest_;
  bool failed_ = false;
};

TFileType TypeFromMode(mode_t mode) {
  if (S_ISREG(mode)) return TFileType::ftRegular;
  if (S_ISDIR(mode)) return TFileType::ftDirectory;
  if (S_ISLNK(mode)) return TFileType::ftLink;
  return TFileType::ftSpecial;
}

std::int64_t ToNs(const struct timespec& ts) {
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The entry's own kind from readdir; ftNone when the file system does not say.
TFileType TypeFromDirent(unsigned char type) {
  switch (type) {
    case DT_REG: return TFileType::ftRegular;
    case DT_DIR: return TFileType::ftDirectory;
    case DT_LNK: return TFileType::ftLink;
    case DT_UNKNOWN: return TFileType::ftNone;
    default: return TFileType::ftSpecial;
  }
}

// Errors that say the path is not there; any other failure (access denied above all) leaves
// the question open, and the entry is looked up in its directory's listing instead.
bool MeansNotFound(int error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP || error == EINVAL ||
         error == ENXIO || error == ENODEV;
}

// A directory that may be listed but not searched (mode r--) still names its entries and
// their kinds. A link found that way cannot be followed: its target stays unknown.
TFileType TypeFromParentListing(const std::string& path, bool followLink) {
  const std::string_view name = NamePart(path);
  if (name.empty() || name == "." || name == "..") return TFileType::ftNone;
  const std::size_t nameStart = path.size() - name.size();
  const std::string parent = nameStart == 0 ? "." : nameStart == 1 ? "/" : path.substr(0, nameStart - 1);
  TDir stream(::opendir(parent.c_str()));
  if (stream.Get() == nullptr) return TFileType::ftNone;
  while (const struct dirent* entry = ::readdir(stream.Get())) {
    if (name != entry->d_name) continue;
    const TFileType type = TypeFromDirent(entry->d_type);
    return followLink && type == TFileType::ftLink ? TFileType::ftNone : type;
  }
  return TFileType::ftNone;
}

class TPosixReadFile final : public TReadFile {
public:
  TPosixReadFile(TFd fd, std::int64_t size) : fd_(std::move(fd)), size_(size) {}
  // Opened without a lookup: see ShortReadEndsFile.
  explicit TPosixReadFile(TFd fd) : fd_(std::move(fd)), size_(-1), lookedUp_(false), shortReadEnds_(true) {}

  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override {
    for (;;) {
      const ssize_t n = ::read(fd_.Get(), buffer, size);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      reason = ErrnoText(errno);
      return -1;
    }
  }

  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) override {
    for (;;) {
      const ssize_t n = ::pread(fd_.Get(), buffer, size, static_cast<off_t>(offset));
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      reason = ErrnoText(errno);
      return -1;
    }
  }

  // The size seen when the file was opened (one fstat per file, not two), or at the first
  // question for a file opened without a lookup.
  std::int64_t Size() override {
    LookUp();
    return size_;
  }
  bool ShortReadEndsFile() const override { return shortReadEnds_; }
  bool IsRegularFile(std::string& reason) override {
    LookUp();
    reason = notRegular_;
    return notRegular_.empty();
  }

private:
  void LookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0) {
      notRegular_ = ErrnoText(errno);
      return;
    }
    if (S_ISDIR(st.st_mode)) notRegular_ = ErrnoText(EISDIR);
    else if (!S_ISREG(st.st_mode)) notRegular_ = "Not a regular file";
    size_ = static_cast<std::int64_t>(st.st_size);
    if (size_ > (std::int64_t{4} << 20)) ::posix_fadvise(fd_.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  }

  TFd fd_;
  std::int64_t size_;
  bool lookedUp_ = true;
  bool shortReadEnds_ = false;
  std::string notRegular_;  // why it is no regular file; empty when it is one
};

int OpenPlain(int dirFd, const char* name) {
  int fd;
  do {
    fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// OpenPlain for a path of any length; errno as the failing call left it.
int OpenPath(const std::string& path) {
  int fd = -1;
  int error = 0;
  {
    const TAtPath at(path);
    if (at.Ok()) fd = OpenPlain(at.At(), at.Rest());
    error = errno;
  }
  if (fd < 0) errno = error;
  return fd;
}

// Opens name relative to at as a directory to be listed; followLink false refuses a link.
int OpenDirectoryFd(int at, const char* name, bool followLink) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW);
  int fd;
  do {
    fd = ::openat(at, name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Appends the entries of the directory open as fd, read from its start by getdents64 in
// 32 KiB blocks (no stream to set up per directory, so no further descriptor or lookup).
// An entry whose kind the file system does not give is looked up in the directory itself,
// and skipped when it has vanished since. False when it cannot be rewound.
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
      out.Type = TypeFromDirent(kind);
      if (out.Type == TFileType::ftNone) {
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
        out.Type = TypeFromMode(st.st_mode);
      }
      entries.push_back(std::move(out));
    }
  }
}

// Lists the directory open as fd and closes it.
bool ListDescriptor(int fd, std::vector<TDirEntry>& entries) {
  if (fd < 0) return false;
  const TFd owner(fd);
  return ReadEntries(fd, entries);
}

class TPosixDirHandle final : public TDirHandle {
public:
  explicit TPosixDirHandle(TFd fd) noexcept : fd_(std::move(fd)) {}
  int Fd() const noexcept { return fd_.Get(); }

private:
  TFd fd_;
};

std::unique_ptr<TDirHandle> MakeDirHandle(int fd) {
  if (fd < 0) return nullptr;
  return std::make_unique<TPosixDirHandle>(TFd(fd));
}

// The directory of the file a thread opened last. The files of one directory come one
// after another, and opening them relative to it spares the kernel a walk of the whole
// path per file (a seventh of the time of counting a tree of small files).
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

TLastDir& LastDir() {
  thread_local TLastDir last;
  return last;
}

// File systems whose regular files report their true size, so that a short read is the
// end of the file; /proc, sysfs and network file systems are not among them.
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

// Makes last the directory at dir, opened by its path now; false when it cannot be opened.
bool OpenLastDir(TLastDir& last, std::string_view dir) {
  const std::string dirPath(dir);
  const TAtPath at(dirPath);
  const int dirFd = at.Ok() ? ::openat(at.At(), at.Rest(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
  if (dirFd < 0) return false;
  last.Fd = TFd(dirFd);
  last.Path.clear();  // until the directory is known in full
  struct stat st {};
  if (::fstat(dirFd, &st) != 0) {
    last.Fd = TFd(-1);
    return false;
  }
  last.Identity = TFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  if (last.Device != last.Identity.Volume) {
    last.DeviceExactSizes = HasExactSizes(dirFd);
    last.Device = last.Identity.Volume;
  }
  last.ExactSizes = last.DeviceExactSizes;
  last.Path.assign(dir);
  return true;
}

bool LastDirIs(const TLastDir& last, const TFileIdentity& identity) { return last.Identity == identity; }

// exactSizes tells whether the file lies where a short read ends a file.
int OpenFileForReading(const std::string& path, bool& exactSizes) {
  exactSizes = false;
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return OpenPath(path);
  TLastDir& last = LastDir();
  const std::string_view dir(path.data(), slash);
  if ((last.Fd.Get() < 0 || last.Path != dir) && !OpenLastDir(last, dir)) return OpenPath(path);
  const int fd = OpenPlain(last.Fd.Get(), path.c_str() + slash + 1);
  if (fd >= 0) exactSizes = last.ExactSizes;
  // The directory may have been replaced since: only the path itself has the last word.
  return fd >= 0 ? fd : OpenPath(path);
}

// OpenFileForReading for a file listed in the directory of identity listed: opened only in
// that directory, whatever its path leads to now. The directory a thread holds is reused
// while it is the listed one (it may have been moved since: it is still the directory the
// file was listed in); otherwise the path is opened again, and a directory that is not the
// listed one sets vanished, as does a file that is gone from the listed one.
int OpenListedFile(const std::string& path, const TFileIdentity& listed, bool& exactSizes, bool& vanished) {
  exactSizes = false;
  vanished = false;
  const auto slash = path.rfind('/');
  const std::string_view dir = slash == std::string::npos ? std::string_view(".")
                               : slash == 0              ? std::string_view("/")
                                                         : std::string_view(path.data(), slash);
  const char* name = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
  TLastDir& last = LastDir();
  if (last.Fd.Get() < 0 || last.Path != dir || !LastDirIs(last, listed)) {
    // Not to be had by its path at all: the path fails as it would have.
    if (!OpenLastDir(last, dir)) return OpenPath(path);
    if (!LastDirIs(last, listed)) {
      vanished = true;
      errno = ENOENT;
      return -1;
    }
  }
  const int fd = OpenPlain(last.Fd.Get(), name);
  if (fd >= 0) exactSizes = last.ExactSizes;
  else if (errno == ENOENT) vanished = true;
  return fd;
}

// The file of fd as OpenForReading hands it out; lazy leaves the lookup to the file where
// sizes are exact.
std::unique_ptr<TReadFile> MakeReadFile(int fd, bool lazy, bool exactSizes, std::string& reason) {
  if (fd < 0) {
    reason = ErrnoText(errno);
    return nullptr;
  }
  TFd owner(fd);
  // Where sizes are exact the lookup waits until a read leaves the question open: a small
  // file is then opened, read once and closed (see TReadFile::ShortReadEndsFile).
  if (lazy && exactSizes) return std::make_unique<TPosixReadFile>(std::move(owner));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    reason = ErrnoText(errno);
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) {
    reason = ErrnoText(EISDIR);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = "Not a regular file";
    return nullptr;
  }
  // O_NONBLOCK stays: reads of a regular file ignore it, and clearing it costs two calls
  // per file. Read-ahead advice pays only for files larger than a few reads.
  if (st.st_size > (std::int64_t{4} << 20)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::make_unique<TPosixReadFile>(std::move(owner), static_cast<std::int64_t>(st.st_size));
}

// Opens path for reading; lazy leaves the lookup to the file where sizes are exact.
std::unique_ptr<TReadFile> OpenForReading(const std::string& path, bool lazy, std::string& reason) {
  // O_NONBLOCK: a FIFO that slipped in between the listing and this call must never hang
  // the run; regular files ignore the flag.
  bool exactSizes = false;
  const int fd = OpenFileForReading(path, exactSizes);
  return MakeReadFile(fd, lazy, exactSizes, reason);
}

class TPosixFileSystem final : public TFileSystem {
public:
  TFileStatus GetStatus(const std::string& path, bool followLink) override {
    TFileStatus status;
    struct statx stx {};
    const int flags = followLink ? 0 : AT_SYMLINK_NOFOLLOW;
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;
    const TAtPath at(path);
    if (!at.Ok() || ::statx(at.At(), at.Rest(), flags, mask, &stx) != 0) {
      status.ErrorCode = errno;
      if (MeansNotFound(status.ErrorCode)) return status;
      // Only the kind can be had this way; size and times stay unknown.
      status.Type = TypeFromParentListing(path, followLink);
      if (status.Type == TFileType::ftNone) return status;
      status.ErrorCode = 0;
    } else {
      status.Type = TypeFromMode(stx.stx_mode);
      status.Size = status.Type == TFileType::ftRegular ? static_cast<std::int64_t>(stx.stx_size) : 0;
      auto ns = [&](unsigned bit, const struct statx_timestamp& t) {
        if ((stx.stx_mask & bit) == 0) return UnknownTimeNs;
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
      };
      status.LastAccessTimeNs = ns(STATX_ATIME, stx.stx_atime);
      status.LastWriteTimeNs = ns(STATX_MTIME, stx.stx_mtime);
      status.CreationTimeNs = (stx.stx_mask & STATX_BTIME) != 0 ? ns(STATX_BTIME, stx.stx_btime)
                                                                 : ns(STATX_CTIME, stx.stx_ctime);
    }
    if (status.Type == TFileType::ftDirectory) status.Attributes |= AttrDirectory;
    if (status.Type == TFileType::ftLink) status.Attributes |= AttrReparsePoint;
    const std::string_view name = NamePart(path);
    if (name.size() > 1 && name.front() == '.' && name != "..") status.Attributes |= AttrHidden;
    return status;
  }

  bool IsReadOnly(const std::string& path) override {
    const TAtPath at(path);
    return !at.Ok() || ::faccessat(at.At(), at.Rest(), W_OK, AT_EACCESS) != 0;
  }

  bool ListDirectory(const std::string& dir, std::vector<TDirEntry>& entries) override {
    const TAtPath at(dir);
    return at.Ok() && ListDescriptor(OpenDirectoryFd(at.At(), at.Rest(), true), entries);
  }

  std::unique_ptr<TDirHandle> OpenDirectory(const std::string& path) override {
    const TAtPath at(path);
    return at.Ok() ? MakeDirHandle(OpenDirectoryFd(at.At(), at.Rest(), true)) : nullptr;
  }

  std::unique_ptr<TDirHandle> OpenSubdirectory(const TDirHandle& parent, const std::string& name,
                                               bool followLink) override {
    const auto& dir = static_cast<const TPosixDirHandle&>(parent);
    return MakeDirHandle(OpenDirectoryFd(dir.Fd(), name.c_str(), followLink));
  }

  // Read from the handle's own position, rewound first: a handle is listed by one thread at
  // a time. (Opening "." again would need the right to search the directory, which a
  // directory of mode r-- does not give.)
  bool ListOpenDirectory(const TDirHandle& dir, std::vector<TDirEntry>& entries) override {
    return ReadEntries(static_cast<const TPosixDirHandle&>(dir).Fd(), entries);
  }

  std::unique_ptr<TReadFile> OpenRead(const std::string& path, std::string& reason) override {
    return OpenForReading(path, false, reason);
  }
  std::unique_ptr<TReadFile> OpenReadForCounting(const std::string& path, std::string& reason) override {
    return OpenForReading(path, true, reason);
  }

  std::optional<TFileIdentity> IdentityOf(const TDirHandle& dir) override {
    struct stat st {};
    if (::fstat(static_cast<const TPosixDirHandle&>(dir).Fd(), &st) != 0) return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  }

  std::unique_ptr<TReadFile> OpenListedForCounting(const std::string& path, const TFileIdentity& listedDir,
                                                   std::string& reason, bool& vanished) override {
    bool exactSizes = false;
    const int fd = OpenListedFile(path, listedDir, exactSizes, vanished);
    return MakeReadFile(fd, true, exactSizes, reason);
  }

  std::int64_t QuerySizeWithoutReading(const std::string& path) override {
    struct stat st {};
    const TAtPath at(path);
    if (!at.Ok() || ::fstatat(at.At(), at.Rest(), &st, 0) != 0) return -1;
    return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
  }

  std::string CurrentDirectory() override {
    std::string buffer(4096, '\0');
    for (;;) {
      if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
        buffer.resize(std::strlen(buffer.c_str()));
        return buffer;
      }
      if (errno != ERANGE) return {};
      buffer.resize(buffer.size() * 2);
    }
  }
};

TPosixFileSystem& Native() {
  static TPosixFileSystem fs;
  return fs;
}


int processArgc = 0;
char** processArgv = nullptr;

bool IsShellSafe(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("@%+=:,./_-", c) != nullptr && c != '\0';
}

std::string ShellQuote(std::string_view arg) {
  bool safe = !arg.empty();
  for (const char c : arg) safe = safe && IsShellSafe(static_cast<unsigned char>(c));
  if (safe) return std::string(arg);
  std::string out = "'";
  for (const char c : arg) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
  return out;
}

}  // namespace

std::string_view LineEnd() { return "\n"; }
std::string_view ShortOptionPrefixes() { return "-"; }
std::string_view PathDelimiters() { return "/"; }
char PathSeparator() { return '/'; }
bool HasDrivePaths() { return false; }
std::string_view OsShortName() { return "Linux"; }
std::string_view OsName() { return "Linux"; }

TFileSystem& NativeFileSystem() { return Native(); }

std::optional<std::string> NativeNameOrderKey(std::string_view /*name*/) { return std::nullopt; }
bool HasNativeNameOrder() { return false; }

std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm local {};
  if (::localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

TWriteResult WriteStdout(const char* data, std::size_t size, std::string& reason) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      reason = ErrnoText(code);
      return code == EPIPE ? TWriteResult::wrBrokenPipe : TWriteResult::wrFailed;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return TWriteResult::wrOk;
}

void WriteStderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool ColorsInBand() { return true; }

std::optional<std::uint16_t> ReadConsoleAttributes() {
  if (!StdoutIsTerminal()) return std::nullopt;
  return static_cast<std::uint16_t>(0x07);
}

void SetConsoleAttributes(std::uint16_t /*attributes*/) {}

bool RestoreOutputCodePage() { return true; }  // there is no code page on POSIX

void SetProcessArgs(int argc, char** argv) {
  processArgc = argc;
  processArgv = argv;
}

std::vector<std::string> ProcessArguments() {
  std::vector<std::string> args;
  for (int i = 1; i < processArgc; ++i) args.emplace_back(processArgv[i]);
  return args;
}

std::optional<std::string> CommandLineText() { return std::nullopt; }

std::string CommandLineForDisplay() {
  std::string line;
  if (processArgc > 0) line = processArgv[0];  // as invoked, never quoted
  for (int i = 1; i < processArgc; ++i) {
    line += ' ';
    line += ShellQuote(processArgv[i]);
  }
  return line;
}

std::string ExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n > 0 && static_cast<std::size_t>(n) < buffer.size()) {
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
  }
  return processArgc > 0 ? std::string(processArgv[0]) : std::string();
}

TLocalTime LocalTimeNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  TLocalTime out;
  if (::localtime_r(&now.tv_sec, &local) == nullptr) return out;
  out.Year = local.tm_year + 1900;
  out.Month = local.tm_mon + 1;
  out.Day = local.tm_mday;
  out.Hour = local.tm_hour;
  out.Minute = local.tm_min;
  out.Second = local.tm_sec;
  out.Millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return out;
}

std::int64_t MonotonicMs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return ToNs(now) / 1000000;
}

void OpenUrl(const std::string& url) {
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return;
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#ifdef __APPLE__
  const char* opener = "open";
#else
  const char* opener = "xdg-open";
#endif
  // The URL is one argument of a direct spawn: no shell ever sees it.
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  ::posix_spawnp(&pid, opener, &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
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

bool ReadWholeStream(const std::string& path, const std::function<void(std::string_view piece)>& take,
                     std::string& reason) {
  // Blocking on purpose: a pipe or FIFO named by the user is read until its writer is done.
  TFd owner(path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!path.empty() && owner.Get() < 0) {
    reason = ErrnoText(errno);
    return false;
  }
  const int fd = path.empty() ? STDIN_FILENO : owner.Get();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      take(std::string_view(buffer, static_cast<std::size_t>(n)));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      reason = ErrnoText(errno);
      return false;
    }
  }
}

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

}  // namespace Platform
