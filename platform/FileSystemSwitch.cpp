// platform/FileSystemSwitch.cpp: which file system the program uses, the same on every
// platform: the OS's own (each body's NativeFileSystem) unless a test installed a double.
#include <atomic>

#include "platform/Platform.h"

namespace Platform {

namespace {
std::atomic<TFileSystem*> installedFileSystem{nullptr};
}  // namespace

TFileSystem& FileSystem() {
  TFileSystem* fs = installedFileSystem.load(std::memory_order_acquire);
  return fs != nullptr ? *fs : NativeFileSystem();
}

TFileSystem* SetFileSystem(TFileSystem* fs) {
  TFileSystem* previous = installedFileSystem.exchange(fs, std::memory_order_acq_rel);
  return previous != nullptr ? previous : &NativeFileSystem();
}

}  // namespace Platform
