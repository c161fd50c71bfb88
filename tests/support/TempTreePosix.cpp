// The temporary tree on POSIX: mkdtemp below /tmp, not TMPDIR: the unprivileged runs of the
// end-to-end tests work in the tree, and TMPDIR may be a directory only its owner can enter.
#include "tests/support/TempTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace TestSupport {

TTempTree::TTempTree() {
  std::string pattern = "/tmp/nolvex-tree-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  root_ = fs::canonical(pattern).string();
  ::chmod(root_.c_str(), 0755);  // readable by the unprivileged user of permission tests
}

TTempTree::~TTempTree() {
  RestoreRights();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string TTempTree::File(std::string_view rel, std::string_view content) const {
  const std::string path = Path(rel);
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

bool TTempTree::Fifo(std::string_view rel) const { return ::mkfifo(Path(rel).c_str(), 0600) == 0; }

}  // namespace TestSupport
