#include "tests/support/FileSystemDouble.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "filesearch/Brix.DirWalk.h"

namespace TestSupport {

Platform::TFileStatus TFakeFileSystem::GetStatus(const std::string& path, bool followLink) {
  Platform::TFileStatus status = native_.GetStatus(path, followLink);
  const auto extra = ExtraAttributes.find(path);
  if (extra != ExtraAttributes.end() && status.Type != Platform::TFileType::ftNone) status.Attributes |= extra->second;
  return status;
}

bool TFakeFileSystem::ListDirectory(const std::string& listed, std::vector<Platform::TDirEntry>& entries) {
  const std::string dir = Brix::RemoveLongPathPrefix(listed);
  ListedDirs.push_back(dir);
  if (UnlistableDirs.count(dir) != 0) return false;
  const auto made = Listings.find(dir);
  if (made != Listings.end()) {
    entries.insert(entries.end(), made->second.begin(), made->second.end());
    return true;
  }
  const std::size_t first = entries.size();
  if (!native_.ListDirectory(listed, entries)) return false;
  if (ReverseListings) std::reverse(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end());
  return true;
}

std::unique_ptr<Platform::TReadFile> TFakeFileSystem::OpenRead(const std::string& path, std::string& reason) {
  OpenedFiles.push_back(path);
  if (NextFile) return std::move(NextFile);
  if (UnopenableFiles.count(path) != 0) {
    reason = Refusal;
    return nullptr;
  }
  return native_.OpenRead(path, reason);
}

std::int64_t TFakeFileSystem::QuerySizeWithoutReading(const std::string& path) {
  return UnsizeableFiles.count(path) != 0 ? -1 : native_.QuerySizeWithoutReading(path);
}

std::string TFakeFileSystem::CurrentDirectory() {
  if (NoCurrentDir) return {};
  return CurrentDir.empty() ? native_.CurrentDirectory() : CurrentDir;
}

std::string TFakeFileSystem::DriveCurrentDirectory(char drive) {
  const auto dir = DriveDirs.find(drive);
  return dir == DriveDirs.end() ? std::string() : dir->second;
}

}  // namespace TestSupport
