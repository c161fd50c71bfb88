// tests/support/FileSystemDouble.h: the file-system double of the tests and its installer.
// TFakeFileSystem delegates to the OS's file system and injects what a test asks for;
// directories are named as shown: a listed path's long-path marker (Windows) is left out
// of ListedDirs and of the lookups. Directory handles are the OS's, named by their path;
// a made-up listing's directory has none. Listings may come from several threads.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace TestSupport {

class TFakeFileSystem : public Platform::TFileSystem {
public:
  std::string CurrentDir;                 // returned by CurrentDirectory when set
  bool NoCurrentDir = false;              // CurrentDirectory fails
  std::set<std::string> UnlistableDirs;   // ListDirectory cannot start
  bool ReverseListings = false;           // entries in the reverse of the OS's order
  std::map<std::string, std::vector<Platform::TDirEntry>> Listings;  // made-up listings
  std::set<std::string> UnopenableFiles;  // OpenRead fails with Refusal
  std::string Refusal = "Permission denied";
  std::unique_ptr<Platform::TReadFile> NextFile;  // handed to the next OpenRead, whatever the path
  std::set<std::string> UnsizeableFiles;  // QuerySizeWithoutReading fails
  std::map<std::string, std::uint32_t> ExtraAttributes;  // OR-ed into GetStatus
  std::map<char, std::string> DriveDirs;                 // current directories of other drives
  std::vector<std::string> ListedDirs;                   // every listing, in order
  std::vector<std::string> OpenedFiles;                  // every OpenRead call, in order
  // Called after each listing with the directory's path (under the listing lock): a test
  // changes the tree there, between the listing and what the walk does next.
  std::function<void(const std::string& dir)> AfterListing;

  Platform::TFileStatus GetStatus(const std::string& path, bool followLink) override;
  bool ListDirectory(const std::string& listed, std::vector<Platform::TDirEntry>& entries) override;
  std::unique_ptr<Platform::TDirHandle> OpenDirectory(const std::string& path,
                                                      Platform::TOpenFailure* failure = nullptr) override;
  std::unique_ptr<Platform::TDirHandle> OpenSubdirectory(const Platform::TDirHandle& parent, const std::string& name,
                                                         bool followLink,
                                                         Platform::TOpenFailure* failure = nullptr) override;
  // An unlistable directory's failure is unknown (taken as gone).
  bool ListOpenDirectory(const Platform::TDirHandle& dir, std::vector<Platform::TDirEntry>& entries,
                         Platform::TOpenFailure* failure = nullptr) override;
  std::unique_ptr<Platform::TReadFile> OpenRead(const std::string& opened, std::string& reason) override;
  // The OS's, for a directory it opened; none for a made-up listing.
  std::optional<Platform::TFileIdentity> IdentityOf(const Platform::TDirHandle& dir) override;
  // The OS's check of the directory, unless a file is injected (NextFile, UnopenableFiles):
  // that one is handed out as OpenRead does.
  std::unique_ptr<Platform::TReadFile> OpenListedForCounting(const std::string& opened,
                                                             const Platform::TFileIdentity& listedDir,
                                                             std::string& reason, bool& vanished,
                                                             bool* outOfHandles = nullptr) override;
  std::int64_t QuerySizeWithoutReading(const std::string& path) override;
  std::string CurrentDirectory() override;
  std::string DriveCurrentDirectory(char drive) override;

private:
  struct TFakeDirHandle final : Platform::TDirHandle {
    std::string Path;
    std::unique_ptr<Platform::TDirHandle> Native;  // none for a made-up listing
  };

  std::unique_ptr<Platform::TDirHandle> Wrap(const std::string& path, std::unique_ptr<Platform::TDirHandle> native);
  // Lists by the native handle where there is one, else by the path.
  bool List(const std::string& listed, const Platform::TDirHandle* native, std::vector<Platform::TDirEntry>& entries);

  Platform::TFileSystem& native_ = Platform::NativeFileSystem();
  std::mutex listLock_;
};

// Installs a file system for the life of the object, then puts the previous one back.
class TInstalledFileSystem {
public:
  explicit TInstalledFileSystem(Platform::TFileSystem& fs) : previous_(Platform::SetFileSystem(&fs)) {}
  TInstalledFileSystem(const TInstalledFileSystem&) = delete;
  TInstalledFileSystem& operator=(const TInstalledFileSystem&) = delete;
  ~TInstalledFileSystem() {
    Platform::SetFileSystem(previous_ == &Platform::NativeFileSystem() ? nullptr : previous_);
  }

private:
  Platform::TFileSystem* previous_;
};

}  // namespace TestSupport
