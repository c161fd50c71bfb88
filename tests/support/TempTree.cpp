// The parts of the temporary tree that std::filesystem does alike everywhere; the root, the
// file writer, FIFOs and the removal are per OS (TempTreePosix.cpp, TempTreeWin32.cpp).
#include "tests/support/TempTree.h"

#include <algorithm>
#include <sstream>

#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace TestSupport {

std::string NativeSeparators(std::string_view rel) {
  std::string out(rel);
  std::replace(out.begin(), out.end(), '/', Platform::PathSeparator());
  return out;
}

fs::path FsPath(std::string_view utf8) {
  // A char8_t string is read as UTF-8 by std::filesystem, a plain char one in the platform's
  // narrow encoding. The length is passed along, so the view needs no closing NUL.
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string TTempTree::Path(std::string_view rel) const {
  // The empty case keeps a trailing separator off the root.
  return rel.empty() ? root_ : root_ + Platform::PathSeparator() + NativeSeparators(rel);
}

std::string TTempTree::Dir(std::string_view rel) const {
  const std::string path = Path(rel);
  fs::create_directories(FsPath(path));
  return path;
}

std::string TTempTree::Repository(std::string_view rel) const {
  // For the root itself, "/.git" would put two separators into the path.
  const std::string gitDir = rel.empty() ? std::string(".git") : std::string(rel) + "/.git";
  File(gitDir + "/HEAD", "ref: refs/heads/main\n");
  Dir(gitDir + "/objects");
  Dir(gitDir + "/refs");
  return Path(rel);
}

void TTempTree::Link(std::string_view rel, std::string_view target) const {
  // Only the parent is made; creating the link throws if something already stands at rel. The
  // target goes in unchecked, so it may dangle.
  fs::create_directories(FsPath(Path(rel)).parent_path());
  fs::create_symlink(FsPath(target), FsPath(Path(rel)));
}

// A missing path is no error, and a link is removed without its target; "" removes the root
// itself.
void TTempTree::Remove(std::string_view rel) const { fs::remove_all(FsPath(Path(rel))); }

Brix::TStringArray TTempTree::Relative(const Brix::TStringArray& names) const {
  Brix::TStringArray out;
  // With the separator in the prefix, a sibling such as root + "2/x" counts as outside, and so
  // does the bare root.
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

void TTempTree::RestoreRights() const {
  std::error_code ec;
  // Errors go to ec instead of being thrown, since the destructors call this. Rights are added to
  // a directory before increment steps into it, so one that was closed can still be walked.
  for (auto it = fs::recursive_directory_iterator(RootPath(), fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Setting permissions follows links and could change a target outside the tree.
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
}

std::string TTempTree::Listing() const {
  std::ostringstream s;
  std::error_code ec;
  const fs::path root = RootPath();
  // An error ends the walk, so the list may be cut short; the order of entries is unspecified.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Copies the UTF-8 bytes unchanged into a char string.
    const std::u8string rel = fs::relative(it->path(), root, ec).u8string();
    s << "  " << std::string(rel.begin(), rel.end());
    if (it->is_directory(ec)) s << Platform::PathSeparator();
    s << "\n";
  }
  return s.str();
}

}  // namespace TestSupport
