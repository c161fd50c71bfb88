// filesearch/Brix.FileUtils.h: path rules, existence tests, the kind and the size of a path.
// The path rules are pure text functions in two flavours chosen by a TPathRules value that
// defaults to the running platform's, so the Windows rules are testable everywhere:
//   POSIX:   "/" alone delimits; no drive letters.
//   Windows: "\" and "/" delimit components, ":" ends a drive name.
// Everything that touches the disk goes through Platform::FileSystem(). A symbolic link
// plays the reparse point; FIFOs, sockets and devices are never files.
//
//   text                    name part     directory part    path part       extension
//   "/usr/x.tar.gz"         "x.tar.gz"    "/usr"            "/usr/"         ".gz"
//   "/x"                    "x"           "/"               "/"             ""
//   "x"                     "x"           ""                ""              ""
//   ".profile"              ".profile"    ""                ""              "" (a leading dot)
//   "name."                 "name."       ""                ""              "."
//   Windows: "C:\dir\x"     "x"           "C:\dir"          "C:\dir\"       ""
//   Windows: "C:\x"         "x"           "C:\"             "C:\"           ""
//   Windows: "\\srv\sh\x"   "x"           "\\srv\sh"        "\\srv\sh\"     ""
//   Windows: "C:.txt"       ".txt"        "C:"              "C:"            ".txt"
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Brix {

// How paths are written on one platform.
struct TPathRules {
  std::string_view Delimiters;  // every character that ends a component or a drive name
  char Separator;               // written between a directory and a name
  bool DrivePaths;              // drive letters, "\\server" names, ":" as drive delimiter
};

inline constexpr TPathRules PosixPathRules{"/", '/', false};
inline constexpr TPathRules WindowsPathRules{"\\/:", '\\', true};

// The running platform's rules (Platform::PathDelimiters, PathSeparator, HasDrivePaths).
TPathRules NativePathRules();

// ---- Path rules (text only, no disk access) -----------------------------------

// The text after the last delimiter; the whole text when there is none.
std::string GetNamePart(std::string_view path, const TPathRules& rules = NativePathRules());
// The text up to and including the last delimiter; empty when there is none.
std::string GetPathPart(std::string_view path, const TPathRules& rules = NativePathRules());
// The text before the last delimiter. The delimiter stays when it is ":", the first
// character, or follows another delimiter, so roots keep their form ("/", "C:\", "\\").
std::string GetDirPart(std::string_view path, const TPathRules& rules = NativePathRules());
// The extension with its dot: from the last "." of the name part to the end, unless that
// dot starts the name part (".profile" has none); empty when there is none.
std::string GetExtension(std::string_view path, const TPathRules& rules = NativePathRules());
// The text with its extension cut off.
std::string GetNameWithoutExtension(std::string_view path, const TPathRules& rules = NativePathRules());

// The absolute form of path against baseDir (an absolute directory), decided on the text:
// runs of delimiters collapse, "." components go, ".." removes the component before it
// (at the root it stays at the root); a trailing delimiter of path is kept. Windows also
// turns "/" into "\", upper-cases the drive letter, keeps "\\server\share" as the root,
// takes "\x" from the root of baseDir's drive and "D:x" from baseDir when it is on D:
// (from "D:\" otherwise, as other drives' current directories are not known).
//   POSIX, base "/w":  "a//./b/../c" -> "/w/a/c"    "../../.." -> "/"    "docs/" -> "/w/docs/"
//   Windows, base "C:\w":  "x/y" -> "C:\w\x\y"   "\x" -> "C:\x"   "d:\A\..\B" -> "D:\B"
std::string MakeAbsolutePath(std::string_view path, std::string_view baseDir,
                             const TPathRules& rules = NativePathRules());
// MakeAbsolutePath against the current directory of Platform::FileSystem(). When the
// current directory cannot be had, a relative path stays relative (only normalised).
std::string GetAbsolutePath(std::string_view path, const TPathRules& rules = NativePathRules());

// dir, the separator and name, with no doubled delimiter when dir already ends in one
// (the root "/" and "/etc" give "/etc").
std::string JoinPath(std::string_view dir, std::string_view name, const TPathRules& rules = NativePathRules());

// ---- Existence and kind ---------------------------------------------------------

enum class TFileKind { fkFile, fkDirectory, fkNotFound };

// True when path is an existing file: a regular file, or with followLink a link whose target
// is one. Without followLink a link counts as a file unless its target is a directory or
// a special file (a broken link counts as a file). Special files never count.
bool IsExistingFile(std::string_view path, bool followLink = true);
// True when path is an existing directory, or with followLink a link to one. Without
// followLink a link counts as a directory when its target is one.
bool IsExistingDirectory(std::string_view path, bool followLink = true);
// fkDirectory, fkFile or fkNotFound, following links (one lookup).
TFileKind GetFileKind(std::string_view path);
// True when GetFileKind finds a file or a directory.
bool FileOrDirExists(std::string_view path);

// ---- Size -----------------------------------------------------------------------

// Size of the opened file: 0 when fileName is no existing file (a directory, a special file,
// missing), -1 when it exists but cannot be opened for reading or sized.
std::int64_t QueryFileSizeByStream(std::string_view fileName);
// Size taken without opening the file for reading (stat); 0 for a non-regular file,
// -1 when the path cannot be looked up.
std::int64_t QueryFileSizeByHandle(std::string_view fileName);
// The stream's size, else the handle's: 0 for a missing file, -1 when no size can be had,
// and the real size of a file that exists but cannot be opened for reading.
std::int64_t QueryFileSize(std::string_view fileName);

}  // namespace Brix
