// tests/support/FileSystemDouble.h: the file-system double of the tests and its installer.
// TFakeFileSystem delegates to the OS's file system and injects what a test asks for;
// directories are named as shown: a listed path's long-path marker (Windows) is left out
// of ListedDirs and of the lookups.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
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
  std::vector<std::string> ListedDirs;                   // every ListDirectory call, in order
  std::vector<std::string> OpenedFiles;                  // every OpenRead call, in order

  Platform::TFileStatus GetStatus(const std::string& path, bool followLink) override;
  bool ListDirectory(const std::string& listed, std::vector<Platform::TDirEntry>& entries) override;
  std::unique_ptr<Platform::TReadFile> OpenRead(const std::string& path, std::string& reason) override;
  std::int64_t QuerySizeWithoutReading(const std::string& path) override;
  std::string CurrentDirectory() override;
  std::string DriveCurrentDirectory(char drive) override;

private:
  Platform::TFileSystem& native_ = Platform::NativeFileSystem();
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
