// platform/posix/FileSystem.cpp: the file system of the POSIX body: looking paths up, listing
// and opening directories, opening files for reading, and reading a whole stream.
// Assumes POSIX.1-2008 (the *at calls, O_CLOEXEC, O_DIRECTORY, O_NOFOLLOW, posix_fadvise); the
// calls beyond it are behind OsCalls.h. Paths of PATH_MAX bytes or more are opened in pieces
// (see TAtPath). d_type may be DT_UNKNOWN. A descriptor kept per thread (see TLastDir) is
// valid only where the thread's descriptor table is (see UseOwnFileContext).
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/OsCalls.h"
#include "platform/posix/PosixSupport.h"

namespace Platform {

namespace {

using Posix::ErrnoText;
using Posix::TDir;
using Posix::TFd;
using Posix::TypeFromDirent;
using Posix::TypeFromMode;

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
      const int fd = ::openat(At(), prefix.c_str(), OsCalls::DirLookupFlags);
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

bool OutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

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

// Lists the directory open as fd and closes it.
bool ListDescriptor(int fd, std::vector<TDirEntry>& entries) {
  if (fd < 0) return false;
  const TFd owner(fd);
  return OsCalls::ReadEntries(fd, entries);
}

class TPosixDirHandle final : public TDirHandle {
public:
  explicit TPosixDirHandle(TFd fd) noexcept : fd_(std::move(fd)) {}
  int Fd() const noexcept { return fd_.Get(); }

private:
  TFd fd_;
};

// Fills failure (when asked for) from error, the errno of a failed open or listing.
void Describe(int error, TOpenFailure* failure) {
  if (failure == nullptr) return;
  failure->Code = error;
  failure->Reason = ErrnoText(error);
  failure->OutOfHandles = OutOfDescriptors(error);
  // ELOOP: a link where the listing saw a directory, refused by O_NOFOLLOW.
  failure->Gone = error == ENOENT || error == ENOTDIR || error == ELOOP;
}

std::unique_ptr<TDirHandle> MakeDirHandle(int fd, TOpenFailure* failure) {
  if (fd < 0) {
    Describe(errno, failure);
    return nullptr;
  }
  return std::make_unique<TPosixDirHandle>(TFd(fd));
}

// The calling thread's TLastDir: the one its body owns (Posix::TThreadFiles), else the
// process's own for the first thread that asks (the main thread); nullptr for any other.
// A pointer, not a thread_local object: glibc allocates to register the destructor of a
// thread_local and aborts the program when that allocation fails.
thread_local Posix::TLastDir* threadLastDir = nullptr;
Posix::TLastDir processLastDir;
std::atomic<bool> processLastDirTaken{false};

Posix::TLastDir* LastDir() {
  if (threadLastDir == nullptr && !processLastDirTaken.exchange(true)) threadLastDir = &processLastDir;
  return threadLastDir;
}

// Makes last the directory at dir, opened by its path now; false when it cannot be opened.
bool OpenLastDir(Posix::TLastDir& last, std::string_view dir) {
  const std::string dirPath(dir);
  const TAtPath at(dirPath);
  const int dirFd = at.Ok() ? ::openat(at.At(), at.Rest(), OsCalls::DirLookupFlags) : -1;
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
    last.DeviceExactSizes = OsCalls::HasExactSizes(dirFd);
    last.Device = last.Identity.Volume;
  }
  last.ExactSizes = last.DeviceExactSizes;
  last.Path.assign(dir);
  return true;
}

bool LastDirIs(const Posix::TLastDir& last, const TFileIdentity& identity) { return last.Identity == identity; }

// exactSizes tells whether the file lies where a short read ends a file.
int OpenFileForReading(const std::string& path, bool& exactSizes) {
  exactSizes = false;
  const auto slash = path.rfind('/');
  Posix::TLastDir* last = LastDir();
  if (slash == std::string::npos || slash == 0 || last == nullptr) return OpenPath(path);
  const std::string_view dir(path.data(), slash);
  if ((last->Fd.Get() < 0 || last->Path != dir) && !OpenLastDir(*last, dir)) {
    if (OutOfDescriptors(errno)) last->Fd = TFd(-1);
    return OpenPath(path);
  }
  const int fd = OpenPlain(last->Fd.Get(), path.c_str() + slash + 1);
  if (fd >= 0) exactSizes = last->ExactSizes;
  // Short of descriptors the one kept goes first.
  if (fd < 0 && OutOfDescriptors(errno)) last->Fd = TFd(-1);
  // The directory may have been replaced since: only the path itself has the last word.
  return fd >= 0 ? fd : OpenPath(path);
}

// OpenFileForReading for a file listed in the directory of identity listed: opened only in
// that directory, whatever its path leads to now. The directory a thread holds is reused
// while it is the listed one (it may have been moved since: it is still the directory the
// file was listed in); otherwise the path is opened again, and a directory that is not the
// listed one sets vanished, as does a file that is gone from the listed one. Short of
// descriptors, the one kept is given back and the file tried once more.
int OpenListedFile(const std::string& path, const TFileIdentity& listed, bool& exactSizes, bool& vanished) {
  exactSizes = false;
  vanished = false;
  const auto slash = path.rfind('/');
  const std::string_view dir = slash == std::string::npos ? std::string_view(".")
                               : slash == 0              ? std::string_view("/")
                                                         : std::string_view(path.data(), slash);
  const char* name = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
  Posix::TLastDir* kept = LastDir();
  Posix::TLastDir local;  // for a thread that keeps none: held for this file only
  Posix::TLastDir& last = kept != nullptr ? *kept : local;
  for (int attempt = 0;; ++attempt) {
    if (last.Fd.Get() < 0 || last.Path != dir || !LastDirIs(last, listed)) {
      if (!OpenLastDir(last, dir)) {
        if (attempt == 0 && OutOfDescriptors(errno) && last.Fd.Get() >= 0) {
          last.Fd = TFd(-1);  // the directory kept makes room for this one
          continue;
        }
        // Not to be had by its path at all: the path fails as it would have.
        return OpenPath(path);
      }
      if (!LastDirIs(last, listed)) {
        vanished = true;
        errno = ENOENT;
        return -1;
      }
    }
    const int fd = OpenPlain(last.Fd.Get(), name);
    if (fd >= 0) exactSizes = last.ExactSizes;
    else if (errno == ENOENT) vanished = true;
    if (fd >= 0 || attempt > 0 || !OutOfDescriptors(errno)) return fd;
    last.Fd = TFd(-1);  // the directory itself is opened again, alone
  }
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
std::unique_ptr<TReadFile> OpenForReading(const std::string& path, bool lazy, std::string& reason,
                                          bool* outOfHandles = nullptr) {
  // O_NONBLOCK: a FIFO that slipped in between the listing and this call must never hang
  // the run; regular files ignore the flag.
  bool exactSizes = false;
  const int fd = OpenFileForReading(path, exactSizes);
  if (fd < 0 && outOfHandles != nullptr) *outOfHandles = OutOfDescriptors(errno);
  return MakeReadFile(fd, lazy, exactSizes, reason);
}

class TPosixFileSystem final : public TFileSystem {
public:
  TFileStatus GetStatus(const std::string& path, bool followLink) override {
    TFileStatus status;
    const TAtPath at(path);
    if (!at.Ok() || !OsCalls::StatAt(at.At(), at.Rest(), followLink, status)) {
      status.ErrorCode = errno;
      if (MeansNotFound(status.ErrorCode)) return status;
      // Only the kind can be had this way; size and times stay unknown.
      status.Type = TypeFromParentListing(path, followLink);
      if (status.Type == TFileType::ftNone) return status;
      status.ErrorCode = 0;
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

  std::unique_ptr<TDirHandle> OpenDirectory(const std::string& path, TOpenFailure* failure) override {
    const TAtPath at(path);
    if (!at.Ok()) {
      Describe(errno, failure);
      return nullptr;
    }
    return MakeDirHandle(OpenDirectoryFd(at.At(), at.Rest(), true), failure);
  }

  std::unique_ptr<TDirHandle> OpenSubdirectory(const TDirHandle& parent, const std::string& name, bool followLink,
                                               TOpenFailure* failure) override {
    const auto& dir = static_cast<const TPosixDirHandle&>(parent);
    return MakeDirHandle(OpenDirectoryFd(dir.Fd(), name.c_str(), followLink), failure);
  }

  // Read from the handle's own position, rewound first: a handle is listed by one thread at
  // a time. (Opening "." again would need the right to search the directory, which a
  // directory of mode r-- does not give.)
  bool ListOpenDirectory(const TDirHandle& dir, std::vector<TDirEntry>& entries, TOpenFailure* failure) override {
    if (OsCalls::ReadEntries(static_cast<const TPosixDirHandle&>(dir).Fd(), entries)) return true;
    Describe(errno, failure);
    return false;
  }

  std::unique_ptr<TReadFile> OpenRead(const std::string& path, std::string& reason) override {
    return OpenForReading(path, false, reason);
  }
  std::unique_ptr<TReadFile> OpenReadWithFailure(const std::string& path, TOpenFailure& failure) override {
    bool exactSizes = false;
    const int fd = OpenFileForReading(path, exactSizes);
    const int error = errno;
    std::unique_ptr<TReadFile> file = MakeReadFile(fd, false, exactSizes, failure.Reason);
    if (!file && fd < 0) {
      failure.Code = error;
      failure.OutOfHandles = OutOfDescriptors(error);
      failure.Gone = MeansNotFound(error);
    }
    return file;
  }
  std::unique_ptr<TReadFile> OpenReadForCounting(const std::string& path, std::string& reason,
                                                 bool* outOfHandles) override {
    return OpenForReading(path, true, reason, outOfHandles);
  }

  std::optional<TFileIdentity> IdentityOf(const TDirHandle& dir) override {
    struct stat st {};
    if (::fstat(static_cast<const TPosixDirHandle&>(dir).Fd(), &st) != 0) return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  }

  std::unique_ptr<TReadFile> OpenListedForCounting(const std::string& path, const TFileIdentity& listedDir,
                                                   std::string& reason, bool& vanished, bool* outOfHandles) override {
    bool exactSizes = false;
    const int fd = OpenListedFile(path, listedDir, exactSizes, vanished);
    if (fd < 0 && outOfHandles != nullptr) *outOfHandles = OutOfDescriptors(errno);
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

}  // namespace

Posix::TThreadFiles::TThreadFiles() noexcept { threadLastDir = &lastDir_; }
Posix::TThreadFiles::~TThreadFiles() { threadLastDir = nullptr; }

void ReleaseCachedHandles() {
  if (threadLastDir != nullptr) threadLastDir->Fd = TFd(-1);
}

TFileSystem& NativeFileSystem() { return Native(); }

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

}  // namespace Platform
