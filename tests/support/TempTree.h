// tests/support/TempTree.h: a fresh temporary directory tree per test (files, directories,
// links, FIFOs), removed with all it holds afterwards, even where a test took rights away.
// The tree is built with the OS's own calls, never the code under test. Root and the paths
// it returns are UTF-8 with the platform's separators ("\\" on Windows, the long form there);
// relative paths are written with "/" (on Windows "\\" is taken as well).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "util/Brix.Strings.h"

namespace TestSupport {

// "/" of a relative path as the platform's separator.
std::string NativeSeparators(std::string_view rel);
// A UTF-8 path for std::filesystem, whatever the 8-bit code page.
std::filesystem::path FsPath(std::string_view utf8);

class TTempTree {
public:
  TTempTree();
  ~TTempTree();
  TTempTree(const TTempTree&) = delete;
  TTempTree& operator=(const TTempTree&) = delete;

  const std::string& Root() const { return root_; }
  std::filesystem::path RootPath() const { return FsPath(root_); }
  // The full path of rel; the root for "".
  std::string Path(std::string_view rel) const;

  // Writes a file (parent directories created); its full path.
  std::string File(std::string_view rel, std::string_view content = "") const;
  // Creates a directory and its parents; its full path.
  std::string Dir(std::string_view rel) const;
  // A git repository at rel as git's discovery takes one (rel/.git with HEAD, objects/ and
  // refs/), made by hand so that it needs no git; rel's full path.
  std::string Repository(std::string_view rel) const;
  // A symbolic link at rel whose target text is target (relative to the link's directory).
  void Link(std::string_view rel, std::string_view target) const;
  // False where FIFOs do not exist.
  bool Fifo(std::string_view rel) const;
  void Remove(std::string_view rel) const;

  // Names made relative to the root, with "/", order kept, so expectations stay short;
  // a name outside the tree as "<outside>" and the name.
  Brix::TStringArray Relative(const Brix::TStringArray& names) const;
  // Every entry below the root, a directory with a separator after it, for failure messages.
  std::string Listing() const;

private:
  // Gives the owner every right again below the root (links not followed), so that all can
  // be removed whatever a test took away.
  void RestoreRights() const;

  std::string root_;
};

}  // namespace TestSupport
