// platform/FileSystemSwitch.cpp: which file system the program uses, the same on every
// platform: the OS's own (each body's NativeFileSystem) unless a test installed a double;
// and the directory handles of the base class, which are paths.
#include <atomic>
#include <utility>

#include "platform/Platform.h"

namespace Platform {

namespace {
std::atomic<TFileSystem*> installedFileSystem{nullptr};

class TPathDirHandle final : public TDirHandle {
public:
  explicit TPathDirHandle(std::string path) : Path(std::move(path)) {}
  const std::string Path;
};

const TPathDirHandle* AsPath(const TDirHandle& dir) { return dynamic_cast<const TPathDirHandle*>(&dir); }

// This class has no description of an OS error to give: what it cannot open is taken as gone.
void Describe(TOpenFailure* failure) {
  if (failure != nullptr) failure->Gone = true;
}

}  // namespace

std::unique_ptr<TDirHandle> TFileSystem::OpenDirectory(const std::string& path, TOpenFailure* failure) {
  if (GetStatus(path, true).Type != TFileType::ftDirectory) {
    Describe(failure);
    return nullptr;
  }
  return std::make_unique<TPathDirHandle>(path);
}

std::unique_ptr<TDirHandle> TFileSystem::OpenSubdirectory(const TDirHandle& parent, const std::string& name,
                                                          bool followLink, TOpenFailure* failure) {
  const TPathDirHandle* dir = AsPath(parent);
  if (dir == nullptr) return nullptr;
  const bool atRoot = !dir->Path.empty() && PathDelimiters().find(dir->Path.back()) != std::string_view::npos;
  std::string path = atRoot ? dir->Path + name : dir->Path + PathSeparator() + name;
  if (GetStatus(path, followLink).Type != TFileType::ftDirectory) {
    Describe(failure);
    return nullptr;
  }
  return std::make_unique<TPathDirHandle>(std::move(path));
}

bool TFileSystem::ListOpenDirectory(const TDirHandle& dir, std::vector<TDirEntry>& entries,
                                    TOpenFailure* /*failure: ListDirectory tells no reason*/) {
  const TPathDirHandle* path = AsPath(dir);
  return path != nullptr && ListDirectory(path->Path, entries);
}

TFileSystem& FileSystem() {
  TFileSystem* fs = installedFileSystem.load(std::memory_order_acquire);
  return fs != nullptr ? *fs : NativeFileSystem();
}

TFileSystem* SetFileSystem(TFileSystem* fs) {
  TFileSystem* previous = installedFileSystem.exchange(fs, std::memory_order_acq_rel);
  return previous != nullptr ? previous : &NativeFileSystem();
}

}  // namespace Platform
