// filesearch/Brix.FileInfo.h: everything known about one path, gathered into records:
// the parts of its name, its attribute flags, its kind, size and three local time stamps.
// Builds on the path rules, existence tests and size queries of Brix.FileUtils.
//
// On POSIX only the flags with a meaning there can be set: ReadOnly (not writable by the
// running user), Hidden (the name starts with "."), Directory (a directory, or a link to
// one) and ReparsePoint (a symbolic link). The link itself is described, not its target,
// except for Size, which is the target's (it is taken by opening the file).
//
// Times are date-time values: days since 1899-12-30, the fraction the time of day, in
// local time with milliseconds kept. UnknownDateTime marks a time that could not be read.
//   1970-01-01 00:00 local -> 25569.0     2021-09-20 18:00 local -> 44459.75
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Brix {

inline constexpr double UnknownDateTime = -127552.0;

// The parts of one path (path rules of Brix.FileUtils).
//   "/d/archive.tar.gz": Name "archive.tar.gz", BaseName "archive.tar", Dir "/d",
//                        Path "/d/", ExtWithDot ".gz", Ext "gz"
struct TFileNameRec {
  std::string FullName;    // the absolute form of the path
  std::string Name;        // the name part of the path as given, extension included
  std::string BaseName;    // Name without its extension
  std::string Dir;         // directory part of FullName (no trailing delimiter but a root's)
  std::string Path;        // path part of FullName (with its trailing delimiter)
  std::string ExtWithDot;  // "." and Ext when Ext is not empty, else empty
  std::string Ext;         // the extension of Name without its dot

  void Clear() { *this = TFileNameRec(); }
};

// Attribute flags in the Windows layout; each is true when its bit is set.
struct TFileAttrsRec {
  bool Valid = false;  // the attributes could be read at all
  bool ReadOnly = false;
  bool Hidden = false;
  bool System = false;
  bool VolumeLabel = false;
  bool Directory = false;
  bool Archive = false;
  bool Normal = false;
  bool Temporary = false;
  bool ReparsePoint = false;
  bool Compressed = false;
  bool Encrypted = false;
  bool Virtual = false;
  bool AnyBasic = false;  // any of the bits 0x1FF

  void Clear() { *this = TFileAttrsRec(); }
};

// Everything known about one path; the defaults are the empty values.
struct TFileInfoRec {
  TFileNameRec NameParts;
  bool Exists = false;
  bool IsDirectory = false;
  std::int64_t Size = 0;  // bytes; 0 for a directory, -1 when it could not be had
  double CreationTime = UnknownDateTime;
  double LastWriteTime = UnknownDateTime;
  double LastAccessTime = UnknownDateTime;
  bool ReadOnly = false;
  TFileAttrsRec Attrs;
};

// The date-time value of a local time given as milliseconds since 1970-01-01 (no time
// zone applied). Before 1899-12-30 the fraction counts away from zero: -1.25 is
// 1899-12-29 06:00.
double LocalMsToDateTime(std::int64_t localMs);
// A platform time stamp (UTC, nanoseconds since 1970-01-01) as a local date-time value,
// with the local offset in force at that instant; Platform::UnknownTimeNs gives
// UnknownDateTime (0 is the epoch, a time like any other).
double FileTimeToLocalDateTime(std::int64_t utcNs);

// The three time stamps of the path itself (a link is not followed). False, the outputs
// untouched, when the path cannot be looked up; a time the file system does not keep
// gives UnknownDateTime.
bool GetFileTimes(std::string_view path, double& creationTime, double& lastAccessTime, double& lastWriteTime);
// Clears attrs, then fills it from the path's own attributes; false when they cannot be read.
bool GetFileAttrs(TFileAttrsRec& attrs, std::string_view path);
// Fills every part of rec from path; the absolute form uses the current directory.
void FillFileNameRec(TFileNameRec& rec, std::string_view path);
// Resets info to the empty values (times UnknownDateTime, Attrs.Valid false).
void ClearFileInfoRec(TFileInfoRec& info);
// Clears info and, when path is an existing file or directory (links followed), fills it.
// True when the path exists.
bool GetFileInfo(TFileInfoRec& info, std::string_view path);

}  // namespace Brix
