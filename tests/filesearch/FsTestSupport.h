// tests/filesearch/FsTestSupport.h: what the file-search tests share: a fresh temporary
// tree per test (files, directories, links, FIFOs), removed afterwards; the file-system
// double is tests/support's. Paths are the platform's (with "\\" on Windows); tests
// write and compare them relative, with "/".
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

// Skips a test that needs POSIX links, FIFOs, "/" paths or the program's own name order.
// (Wine creates no links; Windows needs a privilege for them.)
#define FSTEST_REQUIRE_POSIX()                                              \
  do {                                                                      \
    if (Platform::HasDrivePaths()) GTEST_SKIP() << "POSIX file system only"; \
  } while (0)

}  // namespace FsTest
