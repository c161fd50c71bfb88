/*
 * Turns a platform status lookup into name parts, attribute flags and local date-time values.
 * GetFileTimes and GetFileAttrs each deliver one slice of it, while GetFileInfo settles the kind
 * first, so that a path not found leaves the record at its empty values, and then adds name, size,
 * times and flags. Time stamps go from UTC nanoseconds over milliseconds to local days, rounded
 * down at each step. Nothing is kept between calls.
 */
#include "filesearch/Brix.FileInfo.h"

#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"

namespace Brix {

namespace {

constexpr std::int64_t MsPerDay = 86400000;
constexpr std::int64_t UnixEpochDay = 25569;  // 1970-01-01 counted from 1899-12-30

// Integer division cuts toward zero, so a negative value with a remainder needs one less: -1 by
// 86400000 gives 0 in C++ and -1 here. The divisor must be positive.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t q = value / divisor;
  return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

// The path's own status with the read-only bit; a link to a directory also gets the
// directory bit, as a directory link carries it where reparse points exist.
Platform::TFileStatus OwnStatus(const std::string& path) {
  Platform::TFileSystem& fs = Platform::FileSystem();
  Platform::TFileStatus status = fs.GetStatus(path, false);
  if (status.Type == Platform::TFileType::ftLink && fs.GetStatus(path, true).Type == Platform::TFileType::ftDirectory)
    status.Attributes |= Platform::AttrDirectory;
  // A link does not get the read-only bit here, and a path that was not found is not asked about.
  if (status.Type != Platform::TFileType::ftNone && status.Type != Platform::TFileType::ftLink && fs.IsReadOnly(path))
    status.Attributes |= Platform::AttrReadOnly;
  return status;
}

void FillTimes(const Platform::TFileStatus& status, double& creationTime, double& lastAccessTime,
               double& lastWriteTime) {
  creationTime = FileTimeToLocalDateTime(status.CreationTimeNs);
  lastAccessTime = FileTimeToLocalDateTime(status.LastAccessTimeNs);
  lastWriteTime = FileTimeToLocalDateTime(status.LastWriteTimeNs);
}

// Sets Valid without looking at the type, so the caller must have ruled out ftNone first.
void FillAttrs(const Platform::TFileStatus& status, TFileAttrsRec& attrs) {
  const std::uint32_t a = status.Attributes;
  attrs.Valid = true;
  attrs.ReadOnly = (a & Platform::AttrReadOnly) != 0;
  attrs.Hidden = (a & Platform::AttrHidden) != 0;
  attrs.System = (a & Platform::AttrSystem) != 0;
  attrs.VolumeLabel = (a & Platform::AttrVolumeLabel) != 0;
  attrs.Directory = (a & Platform::AttrDirectory) != 0;
  attrs.Archive = (a & Platform::AttrArchive) != 0;
  attrs.Normal = (a & Platform::AttrNormal) != 0;
  attrs.Temporary = (a & Platform::AttrTemporary) != 0;
  attrs.ReparsePoint = (a & Platform::AttrReparsePoint) != 0;
  attrs.Compressed = (a & Platform::AttrCompressed) != 0;
  attrs.Encrypted = (a & Platform::AttrEncrypted) != 0;
  attrs.Virtual = (a & Platform::AttrVirtual) != 0;
  attrs.AnyBasic = (a & Platform::AttrBasicMask) != 0;
}

}  // namespace

double LocalMsToDateTime(std::int64_t localMs) {
  const std::int64_t day = FloorDiv(localMs, MsPerDay);
  // The day was rounded down, so the remainder is 0 to 86399999 ms and the fraction stays below 1,
  // before 1970 too.
  const double timeOfDay = static_cast<double>(localMs - day * MsPerDay) / static_cast<double>(MsPerDay);
  const double date = static_cast<double>(day + UnixEpochDay);
  // For 1899-12-29 06:00 the day is -25570, date is -1 and the fraction 0.25, which gives -1.25.
  // Adding would give -0.75, which is 18:00 of the next day.
  return date >= 0 ? date + timeOfDay : date - timeOfDay;
}

double FileTimeToLocalDateTime(std::int64_t utcNs) {
  // Must come before the arithmetic, which would turn the marker into an ordinary date.
  if (utcNs == Platform::UnknownTimeNs) return UnknownDateTime;
  // Rounding down keeps an instant just before 1970 on its own side: -1 ns becomes -1 ms and then
  // second -1, not 0.
  const std::int64_t utcMs = FloorDiv(utcNs, 1000000);
  const std::int64_t offsetSeconds = Platform::LocalUtcOffsetSeconds(FloorDiv(utcMs, 1000));
  return LocalMsToDateTime(utcMs + offsetSeconds * 1000);
}

bool GetFileTimes(std::string_view path, double& creationTime, double& lastAccessTime, double& lastWriteTime) {
  const Platform::TFileStatus status = Platform::FileSystem().GetStatus(std::string(path), false);
  if (status.Type == Platform::TFileType::ftNone) return false;
  FillTimes(status, creationTime, lastAccessTime, lastWriteTime);
  return true;
}

bool GetFileAttrs(TFileAttrsRec& attrs, std::string_view path) {
  attrs.Clear();
  const Platform::TFileStatus status = OwnStatus(std::string(path));
  if (status.Type == Platform::TFileType::ftNone) return false;
  FillAttrs(status, attrs);
  return true;
}

void FillFileNameRec(TFileNameRec& rec, std::string_view path) {
  rec.FullName = GetAbsolutePath(path);
  rec.Dir = GetDirPart(rec.FullName);
  rec.Path = GetPathPart(rec.FullName);
  // Comes from path as given, unlike Dir and Path; BaseName and both extension fields are then
  // derived from this name.
  rec.Name = GetNamePart(path);
  rec.BaseName = GetNameWithoutExtension(rec.Name);
  const std::string extWithDot = GetExtension(rec.Name);
  // The test for empty is needed because substr(1) throws on an empty string.
  rec.Ext = extWithDot.empty() ? std::string() : extWithDot.substr(1);
  // "name." has the extension "." and so an empty Ext: then ExtWithDot is empty too.
  rec.ExtWithDot = rec.Ext.empty() ? std::string() : "." + rec.Ext;
}

void ClearFileInfoRec(TFileInfoRec& info) { info = TFileInfoRec(); }

bool GetFileInfo(TFileInfoRec& info, std::string_view path) {
  ClearFileInfoRec(info);
  const TFileKind kind = GetFileKind(path);
  if (kind == TFileKind::fkNotFound) return false;
  info.Exists = true;
  info.IsDirectory = kind == TFileKind::fkDirectory;
  FillFileNameRec(info.NameParts, path);
  const std::string& fullName = info.NameParts.FullName;
  // One lookup of the path itself serves the read-only flag, the times and the attributes.
  const Platform::TFileStatus status = OwnStatus(fullName);
  info.Size = QueryFileSize(fullName);
  // The path can vanish after its kind was read. Exists then stays true, while the times stay
  // UnknownDateTime and Attrs.Valid stays false.
  if (status.Type != Platform::TFileType::ftNone) {
    FillTimes(status, info.CreationTime, info.LastAccessTime, info.LastWriteTime);
    FillAttrs(status, info.Attrs);
    info.ReadOnly = info.Attrs.ReadOnly;
  }
  return true;
}

}  // namespace Brix
