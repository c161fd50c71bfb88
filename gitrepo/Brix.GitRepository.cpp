#include "gitrepo/Brix.GitRepository.h"

#include <memory>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace Brix {

namespace {

constexpr std::string_view DotGit = ".git";
// git refuses a .git file larger than this; so do we, instead of reading whatever is there.
constexpr std::size_t MaxGitFileSize = std::size_t{1} << 20;

bool IsDelimiter(char c) { return Platform::PathDelimiters().find(c) != std::string_view::npos; }

bool IsAbsolute(std::string_view path) {
  if (!path.empty() && IsDelimiter(path[0]) && path[0] != ':') return true;
  return Platform::HasDrivePaths() && path.size() >= 3 && path[1] == ':' && IsDelimiter(path[2]);
}

std::string Join(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && !IsDelimiter(path.back())) path += Platform::PathSeparator();
  path.append(name);
  return path;
}

// "." and ".." taken out textually, runs of separators made one; the root stays.
//   "/a/b/../c/." -> "/a/c"    "/a/.." -> "/"    "C:\a\..\b" -> "C:\b"
std::string Normalize(std::string_view path) {
  std::size_t rootLength = 0;
  if (Platform::HasDrivePaths() && path.size() >= 2 && path[1] == ':') rootLength = 2;
  if (rootLength < path.size() && IsDelimiter(path[rootLength])) ++rootLength;
  std::string root(path.substr(0, rootLength));
  if (!root.empty() && IsDelimiter(root.back())) root.back() = Platform::PathSeparator();
  std::vector<std::string_view> parts;
  std::size_t start = rootLength;
  for (std::size_t i = rootLength; i <= path.size(); ++i) {
    if (i < path.size() && !IsDelimiter(path[i])) continue;
    const std::string_view part = path.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part != ".." || root.empty()) {
      parts.push_back(part);
    }
  }
  std::string result = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += Platform::PathSeparator();
    result.append(parts[i]);
  }
  return result.empty() ? std::string(".") : result;
}

// The directory above path; nullopt at the root (or for a relative path's first part).
std::optional<std::string> Parent(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && IsDelimiter(path[end - 1])) --end;
  std::size_t cut = end;
  while (cut > 0 && !IsDelimiter(path[cut - 1])) --cut;
  if (cut == 0 || cut == end) return std::nullopt;
  std::size_t keep = cut;
  while (keep > 1 && IsDelimiter(path[keep - 2])) --keep;  // "/a//b" -> "/a"
  const std::string parent = path.substr(0, keep - 1);
  // Keep the separator of a root ("/", "C:\").
  if (parent.empty() || (parent.size() == 2 && parent[1] == ':' && Platform::HasDrivePaths())) {
    return path.substr(0, keep);
  }
  return parent;
}

bool IsDirectory(const std::string& path) {
  return Platform::FileSystem().GetStatus(path, true).Type == Platform::TFileType::ftDirectory;
}

enum class TReadResult { rrRead, rrMissing, rrUnreadable };

// The start of a small file (up to limit bytes, links followed); rrMissing when there is no
// regular file, rrUnreadable when one exists but cannot be read.
TReadResult ReadSmall(const std::string& path, std::size_t limit, std::string& text) {
  const Platform::TFileStatus status = Platform::FileSystem().GetStatus(path, true);
  if (status.Type != Platform::TFileType::ftRegular) return TReadResult::rrMissing;
  if (status.Size > static_cast<std::int64_t>(limit)) return TReadResult::rrUnreadable;
  std::string reason;
  const std::unique_ptr<Platform::TReadFile> file = Platform::FileSystem().OpenRead(path, reason);
  if (!file) return TReadResult::rrUnreadable;
  char buffer[4096];
  while (text.size() < limit) {
    const std::int64_t n = file->Read(buffer, sizeof buffer, reason);
    if (n < 0) return TReadResult::rrUnreadable;
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (text.size() > limit) text.resize(limit);
  return TReadResult::rrRead;
}

std::string_view WithoutLineEnds(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool IsHexId(std::string_view text) {
  if (text.size() < 40) return false;
  for (std::size_t i = 0; i < 40; ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// HEAD as git accepts it: a link into refs/, "ref:" and blanks then "refs/...", or an object id.
bool IsValidHead(const std::string& path) {
  // A link (core.preferSymlinkRefs) is read as the ref it points to, which holds an id.
  std::string text;
  if (ReadSmall(path, 255, text) != TReadResult::rrRead || text.size() < 4) return false;
  std::string_view rest = text;
  if (rest.starts_with("ref:")) {
    rest.remove_prefix(4);
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\n' || rest[0] == '\r')) {
      rest.remove_prefix(1);
    }
    return rest.starts_with("refs/");
  }
  return IsHexId(rest);
}

// The common directory of gitDir: its "commondir" file's path (relative to gitDir), else itself.
std::string CommonDirOf(const std::string& gitDir) {
  std::string text;
  if (ReadSmall(Join(gitDir, "commondir"), MaxGitFileSize, text) != TReadResult::rrRead) return gitDir;
  const std::string_view target = WithoutLineEnds(text);
  if (target.empty()) return gitDir;
  return Normalize(IsAbsolute(target) ? std::string(target) : Join(gitDir, target));
}

enum class TDotGit { dgRepository, dgUnreadableFile, dgNone };

TDotGit ReadDotGit(const std::string& dir, TGitRepository& repository) {
  const std::string dotGit = Join(dir, DotGit);
  const Platform::TFileStatus status = Platform::FileSystem().GetStatus(dotGit, true);
  std::string gitDir;
  if (status.Type == Platform::TFileType::ftDirectory) {
    gitDir = dotGit;
  } else if (status.Type == Platform::TFileType::ftRegular) {
    std::string text;
    if (ReadSmall(dotGit, MaxGitFileSize, text) != TReadResult::rrRead) return TDotGit::dgUnreadableFile;
    std::string_view line = text;
    if (!line.starts_with("gitdir: ")) return TDotGit::dgNone;
    line = WithoutLineEnds(line.substr(8));
    if (line.empty()) return TDotGit::dgNone;
    gitDir = Normalize(IsAbsolute(line) ? std::string(line) : Join(dir, line));
  } else {
    return TDotGit::dgNone;  // missing, a dangling link, a FIFO or another special file
  }
  if (!IsGitDirectory(gitDir)) return TDotGit::dgNone;
  repository.WorkTree = dir;
  repository.CommonDir = CommonDirOf(gitDir);
  repository.GitDir = std::move(gitDir);
  return TDotGit::dgRepository;
}

}  // namespace

std::string TGitRepository::InfoExcludePath() const { return Join(Join(CommonDir, "info"), "exclude"); }

std::string TGitRepository::InfoAttributesPath() const { return Join(Join(CommonDir, "info"), "attributes"); }

bool IsGitDirectory(const std::string& gitDir) {
  if (!IsValidHead(Join(gitDir, "HEAD"))) return false;
  const std::string common = CommonDirOf(gitDir);
  return IsDirectory(Join(common, "objects")) && IsDirectory(Join(common, "refs"));
}

std::optional<TGitRepository> RepositoryAt(const std::string& dir) {
  TGitRepository repository;
  if (ReadDotGit(dir, repository) != TDotGit::dgRepository) return std::nullopt;
  return repository;
}

bool IsRepositoryRoot(const std::string& dir) {
  TGitRepository repository;
  return ReadDotGit(dir, repository) != TDotGit::dgNone;
}

std::optional<TGitRepository> FindRepository(const std::string& dir) {
  std::string current = dir;
  if (!IsAbsolute(current)) {
    const std::string cwd = Platform::FileSystem().CurrentDirectory();
    if (cwd.empty()) return std::nullopt;
    current = Join(cwd, current);
  }
  std::optional<std::string> at = Normalize(current);
  for (; at; at = Parent(*at)) {
    if (std::optional<TGitRepository> found = RepositoryAt(*at)) return found;
  }
  return std::nullopt;
}

}  // namespace Brix
