/*
 * Takes path texts apart, joins them and makes them absolute, and asks the platform's file system
 * for the type and size of entries. The text functions get delimiters, separator and drive
 * handling from a TPathRules. To make a path absolute, GetAbsolutePath picks the base directory,
 * MakeAbsolutePath chooses the Windows or Posix variant, and that one finds the root and leaves
 * "." and ".." to Normalize. This works on the text alone, so a ".." after a symbolic link removes
 * the link's name. The status and size functions keep nothing between calls.
 */
#include "filesearch/Brix.FileUtils.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace Brix {

namespace {

// Counts ":" too where the rules list it, so a backward scan stops at "D:".
bool IsDelimiter(char c, const TPathRules& rules) { return rules.Delimiters.find(c) != std::string_view::npos; }

// A delimiter between components: ":" only ends a drive name.
bool IsComponentDelimiter(char c, const TPathRules& rules) { return c != ':' && IsDelimiter(c, rules); }

std::size_t LastDelimiter(std::string_view path, const TPathRules& rules) {
  return path.find_last_of(rules.Delimiters);
}

// Position of the extension's dot, npos when there is none.
std::size_t ExtensionStart(std::string_view path, const TPathRules& rules) {
  // Runs from the end, so the last dot wins: "a.tar.gz" gives 5, and "a.b/c" stops at "/" with
  // npos.
  for (std::size_t i = path.size(); i-- > 0;) {
    const char c = path[i];
    if (IsDelimiter(c, rules)) return std::string_view::npos;
    if (c == '.') {
      // A dot that begins the name starts no extension: "x/.profile" has none.
      const bool startsName = i == 0 || IsComponentDelimiter(path[i - 1], rules);
      return startsName ? std::string_view::npos : i;
    }
  }
  return std::string_view::npos;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view p) { return p.size() >= 2 && IsDriveLetter(p[0]) && p[1] == ':'; }

// True when p starts with drive letter drive (either case) and ":".
bool OnDrive(std::string_view p, char drive) { return HasDrive(p) && AsciiUpper(p[0]) == AsciiUpper(drive); }

// Splits an absolute Windows text (only "\" as delimiter by now) into its root and the rest;
// false for a relative text. Roots: "C:\", "\\server\share", "\\server".
bool SplitWindowsRoot(std::string_view p, std::string& root, std::string_view& rest) {
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    // "\\srv\pub\a": serverEnd is 5 and shareEnd 9, so root is "\\srv\pub" and rest "a". Without a
    // delimiter after the share, the whole text is the root.
    const std::size_t serverEnd = p.find('\\', 2);
    const std::size_t shareEnd = serverEnd == std::string_view::npos ? serverEnd : p.find('\\', serverEnd + 1);
    if (shareEnd == std::string_view::npos) {
      root = std::string(p);
      rest = {};
    } else {
      root = std::string(p.substr(0, shareEnd));
      rest = p.substr(shareEnd + 1);
    }
    return true;
  }
  // "C:x" fails here for want of the "\" and counts as relative; root and rest then stay
  // untouched, so callers may pass the same root again.
  if (HasDrive(p) && p.size() >= 3 && p[2] == '\\') {
    root = {AsciiUpper(p[0]), ':', '\\'};
    rest = p.substr(3);
    return true;
  }
  return false;
}

// root followed by the components of rest with "." and ".." resolved on the text.
std::string Normalize(std::string root, std::string_view rest, const TPathRules& rules) {
  // Views into rest, whose text must outlive the call. ".." gets in only with an empty root:
  // "a/../../b" becomes "../b", but below root "/" it becomes "/b".
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t end = pos;
    while (end < rest.size() && !IsComponentDelimiter(rest[end], rules)) ++end;
    const std::string_view part = rest.substr(pos, end - pos);
    if (part == "..") {
      // At the root ".." stays at the root; a relative text keeps the ".." it cannot resolve.
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (root.empty()) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out = std::move(root);
  for (const std::string_view part : parts) {
    // A root such as "C:\" brings its own delimiter, while "\\srv\pub" needs one added.
    if (!out.empty() && !IsComponentDelimiter(out.back(), rules)) out += rules.Separator;
    out += part;
  }
  // A trailing delimiter survives, except where nothing is left: "a/../" gives an empty text, as a
  // lone separator would turn a relative path into the root.
  const bool trailing = !rest.empty() && IsComponentDelimiter(rest.back(), rules);
  if (trailing && !out.empty() && !IsComponentDelimiter(out.back(), rules)) out += rules.Separator;
  return out;
}

std::string MakeAbsoluteWindows(std::string p, std::string_view baseDir, const TPathRules& rules) {
  // Done before the slashes are converted, so a base directory taken as the path is converted as
  // well.
  if (p.empty()) p = std::string(baseDir);
  for (char& c : p)
    if (c == '/') c = '\\';
  std::string root;
  std::string_view rest;
  if (SplitWindowsRoot(p, root, rest)) return Normalize(std::move(root), rest, rules);
  if (HasDrive(p)) {
    // "D:x": relative to D:'s current directory, known here only when it is baseDir's drive.
    const std::string base = OnDrive(baseDir, p[0]) ? std::string(baseDir) : std::string{AsciiUpper(p[0]), ':', '\\'};
    // The second call gets an absolute text, or at worst "D:dir\x" from a drive-relative base;
    // with the empty base directory that resolves against "D:\", so the recursion ends. Doubled
    // delimiters vanish in Normalize.
    return MakeAbsoluteWindows(base + '\\' + p.substr(2), {}, rules);
  }
  std::string base(baseDir);
  for (char& c : base)
    if (c == '/') c = '\\';
  std::string_view baseRest;
  // With base "\\srv\pub\dir", "\x" becomes "\\srv\pub\x"; with "C:\work" it becomes "C:\x".
  if (!p.empty() && p[0] == '\\') {
    // "\x": from the root of the current drive (or share).
    if (!SplitWindowsRoot(base, root, baseRest)) root.assign(1, '\\');
    return Normalize(std::move(root), std::string_view(p).substr(1), rules);
  }
  if (SplitWindowsRoot(base, root, baseRest))
    return Normalize(std::move(root), std::string(baseRest) + '\\' + p, rules);
  // A base without a root cannot make the path absolute, so the result stays relative.
  return Normalize({}, base.empty() ? p : base + '\\' + p, rules);
}

std::string MakeAbsolutePosix(std::string_view path, std::string_view baseDir, const TPathRules& rules) {
  if (path.empty()) path = baseDir;  // joined, a "/" would make it look like a directory text
  if (!path.empty() && path[0] == '/') return Normalize("/", path, rules);
  if (!baseDir.empty() && baseDir[0] == '/')
    return Normalize("/", std::string(baseDir) + '/' + std::string(path), rules);
  return Normalize({}, baseDir.empty() ? std::string(path) : std::string(baseDir) + '/' + std::string(path), rules);
}

Platform::TFileType TargetType(const std::string& path) { return Platform::FileSystem().GetStatus(path, true).Type; }

}  // namespace

TPathRules NativePathRules() {
  return {Platform::PathDelimiters(), Platform::PathSeparator(), Platform::HasDrivePaths()};
}

std::string GetNamePart(std::string_view path, const TPathRules& rules) {
  return std::string(Platform::NamePart(path, rules.Delimiters));
}

// Keeps the last delimiter, unlike GetDirPart: "a/b" gives "a/" here and "a" there.
std::string GetPathPart(std::string_view path, const TPathRules& rules) {
  const std::size_t pos = LastDelimiter(path, rules);
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string GetDirPart(std::string_view path, const TPathRules& rules) {
  const std::size_t pos = LastDelimiter(path, rules);
  if (pos == std::string_view::npos) return {};
  // The delimiter stays where dropping it would change the meaning: "/b" gives "/", and "C:\x"
  // gives "C:\" rather than "C:".
  const bool keep = (rules.DrivePaths && path[pos] == ':') || pos == 0 || IsDelimiter(path[pos - 1], rules);
  return std::string(path.substr(0, keep ? pos + 1 : pos));
}

std::string GetExtension(std::string_view path, const TPathRules& rules) {
  const std::size_t dot = ExtensionStart(path, rules);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

// Directories stay in the result: "a/b.txt" gives "a/b". Without an extension npos is cut to the
// size, and the whole path comes back.
std::string GetNameWithoutExtension(std::string_view path, const TPathRules& rules) {
  return std::string(path.substr(0, std::min(path.size(), ExtensionStart(path, rules))));
}

std::string MakeAbsolutePath(std::string_view path, std::string_view baseDir, const TPathRules& rules) {
  return rules.DrivePaths ? MakeAbsoluteWindows(std::string(path), baseDir, rules)
                          : MakeAbsolutePosix(path, baseDir, rules);
}

std::string GetAbsolutePath(std::string_view path, const TPathRules& rules) {
  Platform::TFileSystem& fs = Platform::FileSystem();
  std::string base = fs.CurrentDirectory();
  // "D:x" is relative to the current directory of drive D:, which is another one than the
  // process's own when the current directory is on another drive.
  const bool driveRelative =
      rules.DrivePaths && HasDrive(path) && (path.size() == 2 || !IsComponentDelimiter(path[2], rules));
  if (driveRelative && !OnDrive(base, path[0])) {
    std::string driveDir = fs.DriveCurrentDirectory(AsciiUpper(path[0]));
    // An answer that is not on the asked drive is ignored; MakeAbsoluteWindows then resolves from
    // the drive's root.
    if (OnDrive(driveDir, path[0])) base = std::move(driveDir);
  }
  return MakeAbsolutePath(path, base, rules);
}

std::string JoinPath(std::string_view dir, std::string_view name, const TPathRules& rules) {
  std::string out;
  out.reserve(dir.size() + 1 + name.size());
  out += dir;
  // An empty dir adds no separator, since "/name" would be absolute. ":" does not count as one, so
  // "C:" and "x" give "C:\x".
  if (!dir.empty() && !IsComponentDelimiter(dir.back(), rules)) out += rules.Separator;
  out += name;
  return out;
}

bool IsExistingFile(std::string_view path, bool followLink) {
  const std::string p(path);
  const Platform::TFileType type = Platform::FileSystem().GetStatus(p, followLink).Type;
  if (type != Platform::TFileType::ftLink) return type == Platform::TFileType::ftRegular;
  // The link itself: a file link unless it leads to a directory or a special file.
  const Platform::TFileType target = TargetType(p);
  // Whatever else the target reports counts as a file, so a link that leads nowhere passes here
  // but fails in IsExistingDirectory.
  return target != Platform::TFileType::ftDirectory && target != Platform::TFileType::ftSpecial;
}

bool IsExistingDirectory(std::string_view path, bool followLink) {
  const std::string p(path);
  const Platform::TFileType type = Platform::FileSystem().GetStatus(p, followLink).Type;
  if (type != Platform::TFileType::ftLink) return type == Platform::TFileType::ftDirectory;
  return TargetType(p) == Platform::TFileType::ftDirectory;
}

TFileKind GetFileKind(std::string_view path) {
  switch (TargetType(std::string(path))) {
    case Platform::TFileType::ftDirectory:
      return TFileKind::fkDirectory;
    case Platform::TFileType::ftRegular:
      return TFileKind::fkFile;
    // Special files land here too, so FileOrDirExists is false for them.
    default:
      return TFileKind::fkNotFound;
  }
}

bool FileOrDirExists(std::string_view path) { return GetFileKind(path) != TFileKind::fkNotFound; }

// Gives 0 when there is no such file, directories included, and -1 when the file exists but cannot
// be opened.
std::int64_t QueryFileSizeByStream(std::string_view fileName) {
  if (!IsExistingFile(fileName, true)) return 0;
  std::string reason;
  const std::unique_ptr<Platform::TReadFile> file = Platform::FileSystem().OpenRead(std::string(fileName), reason);
  return file ? file->Size() : -1;
}

std::int64_t QueryFileSizeByHandle(std::string_view fileName) {
  return Platform::FileSystem().QuerySizeWithoutReading(std::string(fileName));
}

std::int64_t QueryFileSize(std::string_view fileName) {
  const std::int64_t size = QueryFileSizeByStream(fileName);
  // Only a negative size leads to the second query; the 0 of a missing file is returned as it is.
  return size >= 0 ? size : QueryFileSizeByHandle(fileName);
}

}  // namespace Brix
