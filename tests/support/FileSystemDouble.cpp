/*
 * Answers file system calls from tables the test fills in, and passes the rest to native_.
 * Directory handles carry their path and, for real directories, the native handle; made-up ones
 * have only the path. Both ways of listing meet in List, which applies the tables under a lock.
 * Directories listed and files opened are recorded without the long path prefix, so tests can
 * check what was asked for.
 */
#include "tests/support/FileSystemDouble.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "filesearch/Brix.DirWalk.h"

namespace TestSupport {

Platform::TFileStatus TFakeFileSystem::GetStatus(const std::string& path, bool followLink) {
  Platform::TFileStatus status = native_.GetStatus(path, followLink);
  // Looked up by the path as given, prefix included. A path that does not exist stays so: extra
  // attributes alone do not make a file.
  const auto extra = ExtraAttributes.find(path);
  if (extra != ExtraAttributes.end() && status.Type != Platform::TFileType::ftNone) status.Attributes |= extra->second;
  return status;
}

bool TFakeFileSystem::ListDirectory(const std::string& listed, std::vector<Platform::TDirEntry>& entries) {
  return List(listed, nullptr, entries);
}

std::unique_ptr<Platform::TDirHandle> TFakeFileSystem::OpenDirectory(const std::string& path,
                                                                     Platform::TOpenFailure* failure) {
  // A made-up listing wins over a real directory of the same path, which is then not opened at
  // all.
  const bool madeUp = Listings.count(Brix::RemoveLongPathPrefix(path)) != 0;
  return Wrap(path, madeUp ? nullptr : native_.OpenDirectory(path, failure));
}

std::unique_ptr<Platform::TDirHandle> TFakeFileSystem::OpenSubdirectory(const Platform::TDirHandle& parent,
                                                                        const std::string& name, bool followLink,
                                                                        Platform::TOpenFailure* failure) {
  // The cast relies on the handle having come from Wrap, as those of OpenDirectory and
  // OpenSubdirectory do.
  const auto& dir = static_cast<const TFakeDirHandle&>(parent);
  const char separator = Platform::PathSeparator();
  // A root already ends in the separator: "/" and "a" give "/a", while "/d" and "a" give "/d/a". A
  // doubled separator would miss the keys of Listings.
  const std::string path = dir.Path.back() == separator ? dir.Path + name : dir.Path + separator + name;
  if (Listings.count(Brix::RemoveLongPathPrefix(path)) != 0) return Wrap(path, nullptr);
  // A made-up parent has nothing native to open from, so only children with their own entry in
  // Listings can be opened below it.
  if (!dir.Native) return nullptr;
  return Wrap(path, native_.OpenSubdirectory(*dir.Native, name, followLink, failure));
}

bool TFakeFileSystem::ListOpenDirectory(const Platform::TDirHandle& handle, std::vector<Platform::TDirEntry>& entries,
                                        Platform::TOpenFailure* /*failure*/) {
  const auto& dir = static_cast<const TFakeDirHandle&>(handle);
  return List(dir.Path, dir.Native.get(), entries);
}

std::unique_ptr<Platform::TDirHandle> TFakeFileSystem::Wrap(const std::string& path,
                                                            std::unique_ptr<Platform::TDirHandle> native) {
  // No native handle means a failed open unless the path is made up; only then is an empty Native
  // valid.
  if (!native && Listings.count(Brix::RemoveLongPathPrefix(path)) == 0) return nullptr;
  auto handle = std::make_unique<TFakeDirHandle>();
  handle->Path = path;
  handle->Native = std::move(native);
  return handle;
}

// Records the directory even when listing fails. UnlistableDirs goes before Listings, and made-up
// entries are returned in their given order, without reversal or AfterListing.
bool TFakeFileSystem::List(const std::string& listed, const Platform::TDirHandle* native,
                           std::vector<Platform::TDirEntry>& entries) {
  const std::string dir = Brix::RemoveLongPathPrefix(listed);
  // Held until the return, so also during AfterListing: that callback must not list through this
  // object, as the mutex cannot be locked twice by one thread.
  const std::lock_guard<std::mutex> guard(listLock_);
  ListedDirs.push_back(dir);
  if (UnlistableDirs.count(dir) != 0) return false;
  const auto made = Listings.find(dir);
  if (made != Listings.end()) {
    entries.insert(entries.end(), made->second.begin(), made->second.end());
    return true;
  }
  // Entries are appended to what the caller already has, and only the new ones are reversed: x
  // followed by a, b, c becomes x, c, b, a.
  const std::size_t first = entries.size();
  if (!(native != nullptr ? native_.ListOpenDirectory(*native, entries) : native_.ListDirectory(listed, entries)))
    return false;
  if (ReverseListings) std::reverse(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end());
  if (AfterListing) AfterListing(dir);
  return true;
}

std::unique_ptr<Platform::TReadFile> TFakeFileSystem::OpenRead(const std::string& opened, std::string& reason) {
  const std::string path = Brix::RemoveLongPathPrefix(opened);
  OpenedFiles.push_back(path);
  // Goes before UnopenableFiles and serves a single open, as moving it out leaves NextFile empty.
  if (NextFile) return std::move(NextFile);
  if (UnopenableFiles.count(path) != 0) {
    reason = Refusal;
    return nullptr;
  }
  return native_.OpenRead(opened, reason);
}

std::optional<Platform::TFileIdentity> TFakeFileSystem::IdentityOf(const Platform::TDirHandle& handle) {
  const auto& dir = static_cast<const TFakeDirHandle&>(handle);
  return dir.Native ? native_.IdentityOf(*dir.Native) : std::nullopt;
}

std::unique_ptr<Platform::TReadFile> TFakeFileSystem::OpenListedForCounting(const std::string& opened,
                                                                            const Platform::TFileIdentity& listedDir,
                                                                            std::string& reason, bool& vanished,
                                                                            bool* outOfHandles) {
  vanished = false;
  // OpenRead records the path itself, so this branch leaves before the push below and each open is
  // recorded once.
  if (NextFile || UnopenableFiles.count(Brix::RemoveLongPathPrefix(opened)) != 0) return OpenRead(opened, reason);
  OpenedFiles.push_back(Brix::RemoveLongPathPrefix(opened));
  return native_.OpenListedForCounting(opened, listedDir, reason, vanished, outOfHandles);
}

std::int64_t TFakeFileSystem::QuerySizeWithoutReading(const std::string& path) {
  // The path is compared as given, prefix included; -1 stands for a size that cannot be told.
  return UnsizeableFiles.count(path) != 0 ? -1 : native_.QuerySizeWithoutReading(path);
}

std::string TFakeFileSystem::CurrentDirectory() {
  // NoCurrentDir goes before CurrentDir; with neither set, the real directory is returned.
  if (NoCurrentDir) return {};
  return CurrentDir.empty() ? native_.CurrentDirectory() : CurrentDir;
}

std::string TFakeFileSystem::DriveCurrentDirectory(char drive) {
  // Answers from DriveDirs alone and never asks native_; a drive without an entry gives an empty
  // string.
  const auto dir = DriveDirs.find(drive);
  return dir == DriveDirs.end() ? std::string() : dir->second;
}

}  // namespace TestSupport
