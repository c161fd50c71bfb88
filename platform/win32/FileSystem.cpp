// platform/win32/FileSystem.cpp: the file system of the Win32 body.
// Assumes Windows 7 or later: FindFirstFileExW with FindExInfoBasic and large fetches,
// GetFileAttributesExW for a path's own attribute word, reparse data through DeviceIoControl,
// CreateFileW share modes that bind other processes. Entry kinds come from the attribute word:
// the reparse-point bit makes an entry ftLink, whatever kind of reparse point it is.
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"

#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace Platform {

namespace {

using Win32::ErrorText;
using Win32::FullPathName;
using Win32::Join;
using Win32::Narrow;
using Win32::THandle;
using Win32::TFindHandle;
using Win32::ToOsPath;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// FILETIME counts 100 ns from 1601-01-01; 0 stays "unknown". Times past the range of
// nanoseconds since 1970 in 64 bits (after the year 2262) are clamped, never wrapped.
std::int64_t ToUnixNs(const FILETIME& time) {
  constexpr std::int64_t ticksFrom1601To1970 = 116444736000000000;
  const std::int64_t ticks = Join(time.dwHighDateTime, time.dwLowDateTime);
  if (ticks == 0) return UnknownTimeNs;  // the file system keeps no such time
  const std::int64_t sinceEpoch = ticks - ticksFrom1601To1970;
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 100;
  return std::clamp(sinceEpoch, -limit, limit) * 100;
}

TFileType TypeFromAttributes(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return TFileType::ftLink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return TFileType::ftDirectory;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return TFileType::ftSpecial;
  return TFileType::ftRegular;
}

// The errors after which a path plainly does not exist; any other failure to read the
// attribute word (access denied, sharing violation) is answered by a one-entry listing.
bool IsNotFoundError(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY: case ERROR_BAD_NETPATH: case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_PARAMETER: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME:
      return true;
    default:
      return false;
  }
}

// A path's own attribute word, size and times (a link is described, not its target).
struct TOwnData {
  DWORD Attributes = 0;
  std::int64_t Size = 0;
  FILETIME Creation{}, LastAccess{}, LastWrite{};
};

bool ReadOwnData(const std::wstring& path, TOwnData& data, DWORD& error) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) {
    data = {info.dwFileAttributes, Join(info.nFileSizeHigh, info.nFileSizeLow), info.ftCreationTime,
            info.ftLastAccessTime, info.ftLastWriteTime};
    return true;
  }
  error = ::GetLastError();
  if (IsNotFoundError(error) || path.find_first_of(L"*?") != std::wstring::npos) return false;
  WIN32_FIND_DATAW found{};
  TFindHandle search(::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  if (!search.Valid()) return false;
  data = {found.dwFileAttributes, Join(found.nFileSizeHigh, found.nFileSizeLow), found.ftCreationTime,
          found.ftLastAccessTime, found.ftLastWriteTime};
  return true;
}

TFileStatus StatusFrom(const TOwnData& data, TFileType type) {
  TFileStatus status;
  status.Type = type;
  status.Attributes = data.Attributes;
  status.Size = type == TFileType::ftRegular ? data.Size : 0;
  status.CreationTimeNs = ToUnixNs(data.Creation);
  status.LastAccessTimeNs = ToUnixNs(data.LastAccess);
  status.LastWriteTimeNs = ToUnixNs(data.LastWrite);
  return status;
}

TFileStatus Failed(DWORD error) {
  TFileStatus status;
  status.ErrorCode = static_cast<int>(error);
  return status;
}

// ---- Reparse points ---------------------------------------------------------------------

// The two reparse layouts that name a target (the system's REPARSE_DATA_BUFFER, which the
// user-mode headers do not declare). Offsets and lengths count bytes from PathBuffer.
struct TReparseHeader {
  DWORD ReparseTag;
  WORD ReparseDataLength;
  WORD Reserved;
};
struct TReparseNames {
  WORD SubstituteNameOffset;
  WORD SubstituteNameLength;
  WORD PrintNameOffset;
  WORD PrintNameLength;
};
constexpr DWORD SymlinkFlagRelative = 0x1;

enum class TTargetResult { trFound, trNone, trNotReparsePoint, trFailed };

// One UTF-16 name out of the reparse data; false when it lies outside what the OS returned.
bool CopyName(const unsigned char* pathBuffer, std::size_t available, WORD offset, WORD length, std::wstring& out) {
  if (length % sizeof(wchar_t) != 0 || std::size_t{offset} + length > available) return false;
  out.resize(length / sizeof(wchar_t));
  std::memcpy(out.data(), pathBuffer + offset, length);
  return true;
}

// "\??\C:\dir" -> "C:\dir", "\??\UNC\srv\share" -> "\\srv\share", "\??\Volume{...}\" -> "\\?\Volume{...}\".
std::wstring FromNtPath(std::wstring name) {
  if (name.rfind(L"\\??\\", 0) != 0) return name;
  name.erase(0, 4);
  if (name.rfind(L"UNC\\", 0) == 0) return L"\\\\" + name.substr(4);
  const bool drivePath = name.size() >= 2 && name[1] == L':';
  return drivePath ? name : L"\\\\?\\" + name;
}

std::wstring ParentOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The target named by reparse data that the OS returned (returned bytes of buffer).
TTargetResult ParseLinkTarget(const unsigned char* buffer, std::size_t returned, const std::wstring& link,
                              std::wstring& target) {
  TReparseHeader header{};
  if (returned < sizeof header) return TTargetResult::trNone;
  std::memcpy(&header, buffer, sizeof header);
  const bool isJunction = header.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
  const bool isSymlink = header.ReparseTag == IO_REPARSE_TAG_SYMLINK;
  const std::size_t namesAt = sizeof header;
  const std::size_t pathAt = namesAt + sizeof(TReparseNames) + (isSymlink ? sizeof(DWORD) : 0);
  if ((!isJunction && !isSymlink) || returned < pathAt) return TTargetResult::trNone;
  TReparseNames names{};
  std::memcpy(&names, buffer + namesAt, sizeof names);
  std::wstring substitute, print;
  if (!CopyName(buffer + pathAt, returned - pathAt, names.SubstituteNameOffset, names.SubstituteNameLength,
                substitute) ||
      !CopyName(buffer + pathAt, returned - pathAt, names.PrintNameOffset, names.PrintNameLength, print))
    return TTargetResult::trNone;
  if (isJunction) {
    target = FromNtPath(substitute);
    return target.empty() ? TTargetResult::trNone : TTargetResult::trFound;
  }
  DWORD flags = 0;
  std::memcpy(&flags, buffer + namesAt + sizeof names, sizeof flags);
  // Some tools leave the print name empty; the substitute name then says the same.
  std::wstring name = !print.empty() ? print : FromNtPath(substitute);
  if (name.empty()) return TTargetResult::trNone;
  if ((flags & SymlinkFlagRelative) != 0) {
    name = FullPathName(ParentOf(link) + L"\\" + name);
    if (name.empty()) return TTargetResult::trNone;
  }
  target = std::move(name);
  return TTargetResult::trFound;
}

// The target a junction or a symbolic link names, read from the link itself.
TTargetResult ReadLinkTarget(const std::wstring& link, std::wstring& target, DWORD& error) {
  THandle handle(::CreateFileW(link.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid()) {
    error = ::GetLastError();
    return TTargetResult::trFailed;
  }
  alignas(8) unsigned char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD returned = 0;
  if (!::DeviceIoControl(handle.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer, &returned, nullptr)) {
    error = ::GetLastError();
    return error == ERROR_NOT_A_REPARSE_POINT ? TTargetResult::trNotReparsePoint : TTargetResult::trFailed;
  }
  return ParseLinkTarget(buffer, returned, link, target);
}

// What the OS itself reaches through a path, links followed (used when a path is marked as a
// reparse point but holds no reparse data, as Wine reports links made outside it).
TFileStatus FollowedByOs(const std::wstring& path) {
  THandle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Get(), &info)) return Failed(::GetLastError());
  const TOwnData data{info.dwFileAttributes, Join(info.nFileSizeHigh, info.nFileSizeLow), info.ftCreationTime,
                      info.ftLastAccessTime, info.ftLastWriteTime};
  const bool isDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return StatusFrom(data, isDirectory ? TFileType::ftDirectory : TFileType::ftRegular);
}

// A reparse point followed once: junctions and symbolic links to their target, which must
// exist; its kind is read from its own attribute word (no further following). Other kinds of
// reparse point have no target and do not exist when followed.
TFileStatus FollowReparsePoint(const std::wstring& link) {
  std::wstring target;
  DWORD error = 0;
  switch (ReadLinkTarget(link, target, error)) {
    case TTargetResult::trNotReparsePoint: return FollowedByOs(link);
    case TTargetResult::trFailed: return Failed(error);
    case TTargetResult::trNone: return Failed(ERROR_CANT_RESOLVE_FILENAME);
    case TTargetResult::trFound: break;
  }
  TOwnData data;
  if (!ReadOwnData(target, data, error)) return Failed(error);
  const bool isDirectory = (data.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return StatusFrom(data, isDirectory ? TFileType::ftDirectory : TFileType::ftRegular);
}

// ---- Reading ------------------------------------------------------------------------------

class TWin32ReadFile final : public TReadFile {
public:
  explicit TWin32ReadFile(THandle handle) : handle_(std::move(handle)) {}

  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override {
    const std::int64_t n = ReadAt(buffer, size, position_, reason);
    if (n > 0) position_ += n;
    return n;
  }

  // Every read names its offset, so reads from several threads never race on a file pointer.
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) override {
    if (offset < 0) {
      reason = ErrorText(ERROR_NEGATIVE_SEEK);
      return -1;
    }
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    if (!::ReadFile(handle_.Get(), buffer, chunk, &got, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) return 0;
      reason = ErrorText(error);
      return -1;
    }
    return got;
  }

  std::int64_t Size() override {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(handle_.Get(), &size) ? size.QuadPart : -1;
  }

private:
  THandle handle_;
  std::int64_t position_ = 0;
};

// ---- Directory handles --------------------------------------------------------------------

// An open directory and the path it was opened by. The handle is opened for listing and
// without FILE_SHARE_DELETE, so the directory cannot be renamed, removed or replaced while
// it is held: the path listed names the directory that was checked.
TFileIdentity IdentityFrom(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, static_cast<std::uint64_t>(Join(info.nFileIndexHigh, info.nFileIndexLow))};
}

class TWin32DirHandle final : public TDirHandle {
public:
  TWin32DirHandle(std::string path, THandle handle, TFileIdentity identity)
      : path_(std::move(path)), handle_(std::move(handle)), identity_(identity) {}
  const std::string& Path() const noexcept { return path_; }
  const TFileIdentity& Identity() const noexcept { return identity_; }

private:
  std::string path_;
  THandle handle_;
  TFileIdentity identity_;
};

// Opens path as a directory; followLink false opens a reparse point itself and refuses it.
// Fills failure (when asked for) from the error of a failed open; 0: no directory there now.
void Describe(DWORD error, TOpenFailure* failure) {
  if (failure == nullptr) return;
  failure->Code = static_cast<int>(error);
  failure->Gone = error == 0 || IsNotFoundError(error) || error == ERROR_DIRECTORY;
  failure->OutOfHandles = error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NO_SYSTEM_RESOURCES;
  if (error != 0) failure->Reason = ErrorText(error);
}

std::unique_ptr<TDirHandle> OpenDirectoryHandle(std::string path, bool followLink, TOpenFailure* failure) {
  const std::wstring osPath = ToOsPath(path);
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  constexpr DWORD access = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
  THandle handle(::CreateFileW(osPath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               flags, nullptr));
  // Another process holds it open for deleting: it is listed all the same, unpinned.
  if (!handle.Valid() && ::GetLastError() == ERROR_SHARING_VIOLATION)
    handle = THandle(::CreateFileW(osPath.c_str(), access, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Get(), &info)) {
    Describe(::GetLastError(), failure);
    return nullptr;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    Describe(0, failure);
    return nullptr;
  }
  if (!followLink) {
    // The path's own attribute word too: under Wine the handle of a link the host made does
    // not carry the reparse bit. A directory opened is pinned by now: its path stays its own.
    const DWORD own = ::GetFileAttributesW(osPath.c_str());
    if (((info.dwFileAttributes | own) & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || own == INVALID_FILE_ATTRIBUTES) {
      Describe(0, failure);
      return nullptr;
    }
  }
  return std::make_unique<TWin32DirHandle>(std::move(path), std::move(handle), IdentityFrom(info));
}

// Opens the directory at path, links followed, as the path of a file in it leads there now,
// and without FILE_SHARE_DELETE, so that it cannot be renamed or replaced while it is held.
THandle OpenCountedDir(const std::string& path, TFileIdentity& identity) {
  const std::wstring osPath = ToOsPath(path);
  THandle handle(::CreateFileW(osPath.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid() && ::GetLastError() == ERROR_SHARING_VIOLATION)
    handle = THandle(::CreateFileW(osPath.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Get(), &info)) return THandle();
  identity = IdentityFrom(info);
  return handle;
}

// ---- The file system ----------------------------------------------------------------------

class TWin32FileSystem final : public TFileSystem {
public:
  TFileStatus GetStatus(const std::string& path, bool followLink) override {
    const std::wstring osPath = ToOsPath(path);
    TOwnData data;
    DWORD error = 0;
    if (!ReadOwnData(osPath, data, error)) return Failed(error);
    const TFileType type = TypeFromAttributes(data.Attributes);
    if (followLink && type == TFileType::ftLink) return FollowReparsePoint(osPath);
    return StatusFrom(data, type);
  }

  bool ListDirectory(const std::string& dir, std::vector<TDirEntry>& entries) override {
    const bool endsWithDelimiter = !dir.empty() && (dir.back() == '\\' || dir.back() == '/');
    const std::wstring pattern = ToOsPath(dir + (endsWithDelimiter ? "*" : "\\*"));
    WIN32_FIND_DATAW found{};
    TFindHandle search(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                          FIND_FIRST_EX_LARGE_FETCH));
    // A directory without a single entry (a drive's empty root) answers "file not found".
    if (!search.Valid()) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
      entries.push_back({Narrow(found.cFileName), TypeFromAttributes(found.dwFileAttributes),
                         (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0});
    } while (::FindNextFileW(search.Get(), &found));  // the end, or a failure half-way: what was read stays
    return true;
  }

  std::unique_ptr<TDirHandle> OpenDirectory(const std::string& path, TOpenFailure* failure) override {
    return OpenDirectoryHandle(path, true, failure);
  }

  std::unique_ptr<TDirHandle> OpenSubdirectory(const TDirHandle& parent, const std::string& name, bool followLink,
                                               TOpenFailure* failure) override {
    const std::string& dir = static_cast<const TWin32DirHandle&>(parent).Path();
    const bool endsWithDelimiter = !dir.empty() && (dir.back() == '\\' || dir.back() == '/');
    return OpenDirectoryHandle(endsWithDelimiter ? dir + name : dir + "\\" + name, followLink, failure);
  }

  bool ListOpenDirectory(const TDirHandle& dir, std::vector<TDirEntry>& entries, TOpenFailure* failure) override {
    if (ListDirectory(static_cast<const TWin32DirHandle&>(dir).Path(), entries)) return true;
    Describe(::GetLastError(), failure);
    return false;
  }

  // Other readers are allowed, writers are not: a file that another process holds open for
  // writing is refused with a sharing violation instead of being counted while it changes.
  std::unique_ptr<TReadFile> OpenRead(const std::string& path, std::string& reason) override {
    THandle handle(::CreateFileW(ToOsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!handle.Valid()) {
      reason = ErrorText(::GetLastError());
      return nullptr;
    }
    // Device names ("NUL", "CON", "COM1") and pipes open too; reading them could block the run.
    if (::GetFileType(handle.Get()) != FILE_TYPE_DISK) {
      reason = "Not a regular file";
      return nullptr;
    }
    return std::make_unique<TWin32ReadFile>(std::move(handle));
  }

  std::optional<TFileIdentity> IdentityOf(const TDirHandle& dir) override {
    return static_cast<const TWin32DirHandle&>(dir).Identity();
  }

  // The directory is checked per file and held while the file is opened: no state is kept
  // per thread (a thread_local with a destructor is not safe in the MinGW-w64 build).
  std::unique_ptr<TReadFile> OpenListedForCounting(const std::string& path, const TFileIdentity& listedDir,
                                                   std::string& reason, bool& vanished,
                                                   bool* /*outOfHandles: handles are not that few here*/) override {
    vanished = false;
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return OpenRead(path, reason);
    // A file of a drive's root lies in the root, not in the drive's current directory ("C:").
    const bool keepSeparator = cut == 0 || path[cut - 1] == ':';
    TFileIdentity identity;
    const THandle dir = OpenCountedDir(path.substr(0, keepSeparator ? cut + 1 : cut), identity);
    if (!dir.Valid()) return OpenRead(path, reason);  // fails as it would have
    if (!(identity == listedDir)) {
      vanished = true;
      reason = ErrorText(ERROR_PATH_NOT_FOUND);
      return nullptr;
    }
    return OpenRead(path, reason);
  }

  // No access rights asked for, so neither another process's share mode nor a missing read
  // right keeps the size hidden. A directory or a device has size 0, as on POSIX.
  std::int64_t QuerySizeWithoutReading(const std::string& path) override {
    THandle handle(::CreateFileW(ToOsPath(path).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid()) return -1;
    if (::GetFileType(handle.Get()) != FILE_TYPE_DISK) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.Get(), &info)) return -1;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
    return Join(info.nFileSizeHigh, info.nFileSizeLow);
  }

  std::string CurrentDirectory() override {
    for (int attempt = 0; attempt < 3; ++attempt) {  // the directory may change between the calls
      const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
      if (needed == 0) return {};
      std::wstring buffer(needed, L'\0');
      const DWORD length = ::GetCurrentDirectoryW(needed, buffer.data());
      if (length == 0) return {};
      if (length < needed) {
        buffer.resize(length);
        return Narrow(buffer);
      }
    }
    return {};
  }

  std::string DriveCurrentDirectory(char drive) override {
    // The full form of a bare "D:" is the directory the process keeps for that drive.
    std::wstring full = FullPathName({static_cast<wchar_t>(static_cast<unsigned char>(drive)), L':'});
    // Wine ends it with "\", Windows does not; the root keeps its own.
    if (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    return Narrow(full);
  }
};

TWin32FileSystem& Native() {
  static TWin32FileSystem fs;
  return fs;
}


}  // namespace

TFileSystem& NativeFileSystem() { return Native(); }

bool ReadWholeStream(const std::string& path, const std::function<void(std::string_view piece)>& take,
                     std::string& reason) {
  THandle owner;
  if (!path.empty()) {
    owner = THandle(::CreateFileW(ToOsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!owner.Valid()) {
      reason = ErrorText(::GetLastError());
      return false;
    }
  }
  const HANDLE handle = path.empty() ? ::GetStdHandle(STD_INPUT_HANDLE) : owner.Get();
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    reason = ErrorText(ERROR_INVALID_HANDLE);
    return false;
  }
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &read, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE) return true;  // the writer closed its end: the end of the list
      reason = ErrorText(error);
      return false;
    }
    if (read == 0) return true;
    take(std::string_view(buffer, read));
  }
}

void ReleaseCachedHandles() {}  // no handle is kept per thread here

}  // namespace Platform
