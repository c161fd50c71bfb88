// tests/filesearch/FsTestSupport.h: what the file-search tests share: a fresh temporary
// tree per test (files, directories, links, FIFOs), removed afterwards, and a file-system
// double that delegates to the OS's and injects the faults a test asks for. Paths are the
// platform's (with "\\" on Windows); tests write and compare them relative, with "/".
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "filesearch/Brix.DirWalk.h"
#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace FsTest {

namespace fs = std::filesystem;

// "/" of a relative path as the platform's separator.
inline std::string NativeSeparators(std::string_view rel) {
  std::string out(rel);
  std::replace(out.begin(), out.end(), '/', Platform::PathSeparator());
  return out;
}

// A UTF-8 path for std::filesystem, whatever the 8-bit code page.
inline fs::path FsPath(std::string_view utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A temporary directory tree; paths are given relative to its root with "/".
class TTempTree {
public:
  TTempTree() {
    std::random_device random;
    for (;;) {  // a fresh name: create_directory is false when it exists already
      const fs::path candidate = fs::temp_directory_path() / ("nolvex-fs-" + std::to_string(random()));
      if (fs::create_directory(candidate)) {
        root_ = NativeSeparators(fs::canonical(candidate).generic_string());
        break;
      }
    }
  }
  TTempTree(const TTempTree&) = delete;
  TTempTree& operator=(const TTempTree&) = delete;
  ~TTempTree() {
    std::error_code ignored;
    fs::remove_all(FsPath(root_), ignored);
  }

  const std::string& Root() const { return root_; }
  std::string Path(std::string_view rel) const {
    return rel.empty() ? root_ : root_ + Platform::PathSeparator() + NativeSeparators(rel);
  }

  void File(std::string_view rel, std::string_view content = "") const {
    fs::create_directories(FsPath(Path(rel)).parent_path());
    std::ofstream(FsPath(Path(rel)), std::ios::binary) << content;
  }
  void Dir(std::string_view rel) const { fs::create_directories(FsPath(Path(rel))); }
  // A symbolic link at rel whose target text is target (relative to the link's directory).
  void Link(std::string_view rel, std::string_view target) const {
    fs::create_directories(FsPath(Path(rel)).parent_path());
    fs::create_symlink(FsPath(target), FsPath(Path(rel)));
  }
  // False where FIFOs do not exist.
  bool Fifo(std::string_view rel) const {
#if defined(_WIN32)
    (void)rel;
    return false;
#else
    return ::mkfifo(Path(rel).c_str(), 0600) == 0;
#endif
  }
  void Remove(std::string_view rel) const { fs::remove_all(FsPath(Path(rel))); }

  // Names made relative to the root, with "/", order kept, so expectations stay short.
  Brix::TStringArray Relative(const Brix::TStringArray& names) const {
    Brix::TStringArray out;
    const std::string prefix = root_ + Platform::PathSeparator();
    for (const std::string& n : names) {
      if (n.rfind(prefix, 0) != 0) {
        out.push_back("<outside>" + n);
        continue;
      }
      std::string rel = n.substr(prefix.size());
      std::replace(rel.begin(), rel.end(), Platform::PathSeparator(), '/');
      out.push_back(rel);
    }
    return out;
  }

private:
  std::string root_;
};

// The OS's file system with faults on demand. Directories are named as shown: a listed
// path's long-path marker (Windows) is left out of ListedDirs and of the lookups. Directory
// handles are the OS's, named by their path; a made-up listing's directory has none.
class TFakeFileSystem : public Platform::TFileSystem {
public:
  std::string CurrentDir;                 // returned by CurrentDirectory when set
  bool NoCurrentDir = false;              // CurrentDirectory fails
  std::set<std::string> UnlistableDirs;   // ListDirectory cannot start
  bool ReverseListings = false;           // entries in the reverse of the OS's order
  std::map<std::string, std::vector<Platform::TDirEntry>> Listings;  // made-up listings
  std::set<std::string> UnopenableFiles;  // OpenRead fails
  std::set<std::string> UnsizeableFiles;  // QuerySizeWithoutReading fails
  std::map<std::string, std::uint32_t> ExtraAttributes;  // OR-ed into GetStatus
  std::map<char, std::string> DriveDirs;                 // current directories of other drives
  mutable std::vector<std::string> ListedDirs;           // every listing, in order (walks list on several threads)
  // Called after each listing with the directory's path: a test changes the tree there,
  // between the listing and what the walk does next.
  std::function<void(const std::string& dir)> AfterListing;

  Platform::TFileStatus GetStatus(const std::string& path, bool followLink) override {
    Platform::TFileStatus status = native_.GetStatus(path, followLink);
    const auto extra = ExtraAttributes.find(path);
    if (extra != ExtraAttributes.end() && status.Type != Platform::TFileType::ftNone)
      status.Attributes |= extra->second;
    return status;
  }
  bool ListDirectory(const std::string& listed, std::vector<Platform::TDirEntry>& entries) override {
    return List(listed, nullptr, entries);
  }
  std::unique_ptr<Platform::TDirHandle> OpenDirectory(const std::string& path) override {
    return Wrap(path, Listings.count(Brix::RemoveLongPathPrefix(path)) != 0 ? nullptr : native_.OpenDirectory(path));
  }
  std::unique_ptr<Platform::TDirHandle> OpenSubdirectory(const Platform::TDirHandle& parent, const std::string& name,
                                                         bool followLink) override {
    const auto& dir = static_cast<const TFakeDirHandle&>(parent);
    const char separator = Platform::PathSeparator();
    const std::string path = dir.Path.back() == separator ? dir.Path + name : dir.Path + separator + name;
    if (Listings.count(Brix::RemoveLongPathPrefix(path)) != 0) return Wrap(path, nullptr);
    if (!dir.Native) return nullptr;
    return Wrap(path, native_.OpenSubdirectory(*dir.Native, name, followLink));
  }
  bool ListOpenDirectory(const Platform::TDirHandle& handle, std::vector<Platform::TDirEntry>& entries) override {
    const auto& dir = static_cast<const TFakeDirHandle&>(handle);
    return List(dir.Path, dir.Native.get(), entries);
  }
  std::unique_ptr<Platform::TReadFile> OpenRead(const std::string& path, std::string& reason) override {
    if (UnopenableFiles.count(path) != 0) {
      reason = "Permission denied";
      return nullptr;
    }
    return native_.OpenRead(path, reason);
  }
  std::int64_t QuerySizeWithoutReading(const std::string& path) override {
    return UnsizeableFiles.count(path) != 0 ? -1 : native_.QuerySizeWithoutReading(path);
  }
  std::string CurrentDirectory() override {
    if (NoCurrentDir) return {};
    return CurrentDir.empty() ? native_.CurrentDirectory() : CurrentDir;
  }
  std::string DriveCurrentDirectory(char drive) override {
    const auto dir = DriveDirs.find(drive);
    return dir == DriveDirs.end() ? std::string() : dir->second;
  }

private:
  struct TFakeDirHandle final : Platform::TDirHandle {
    std::string Path;
    std::unique_ptr<Platform::TDirHandle> Native;  // none for a made-up listing
  };

  std::unique_ptr<Platform::TDirHandle> Wrap(const std::string& path, std::unique_ptr<Platform::TDirHandle> native) {
    if (!native && Listings.count(Brix::RemoveLongPathPrefix(path)) == 0) return nullptr;
    auto handle = std::make_unique<TFakeDirHandle>();
    handle->Path = path;
    handle->Native = std::move(native);
    return handle;
  }

  // Lists by the native handle where there is one, else by the path.
  bool List(const std::string& listed, const Platform::TDirHandle* native, std::vector<Platform::TDirEntry>& entries) {
    const std::string dir = Brix::RemoveLongPathPrefix(listed);
    const std::lock_guard<std::mutex> guard(listLock_);
    ListedDirs.push_back(dir);
    if (UnlistableDirs.count(dir) != 0) return false;
    const auto made = Listings.find(dir);
    if (made != Listings.end()) {
      entries.insert(entries.end(), made->second.begin(), made->second.end());
      return true;
    }
    const std::size_t first = entries.size();
    if (!(native != nullptr ? native_.ListOpenDirectory(*native, entries) : native_.ListDirectory(listed, entries)))
      return false;
    if (ReverseListings) std::reverse(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end());
    if (AfterListing) AfterListing(dir);
    return true;
  }

  Platform::TFileSystem& native_ = Platform::NativeFileSystem();
  std::mutex listLock_;
};

// Installs a file system for the lifetime of the guard.
class TFileSystemSwap {
public:
  explicit TFileSystemSwap(Platform::TFileSystem& fs) : previous_(Platform::SetFileSystem(&fs)) {}
  TFileSystemSwap(const TFileSystemSwap&) = delete;
  TFileSystemSwap& operator=(const TFileSystemSwap&) = delete;
  ~TFileSystemSwap() { Platform::SetFileSystem(previous_ == &Platform::NativeFileSystem() ? nullptr : previous_); }

private:
  Platform::TFileSystem* previous_;
};

// Skips a test that needs POSIX links, FIFOs, "/" paths or the program's own name order.
// (Wine creates no links; Windows needs a privilege for them.)
#define FSTEST_REQUIRE_POSIX()                                              \
  do {                                                                      \
    if (Platform::HasDrivePaths()) GTEST_SKIP() << "POSIX file system only"; \
  } while (0)

}  // namespace FsTest
