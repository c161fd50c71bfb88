#include "gitrepo/Brix.GitIndex.h"

#include <algorithm>
#include <memory>

#include "gitrepo/Brix.GitProcess.h"
#include "platform/Platform.h"

namespace Brix {

namespace {

constexpr std::size_t HeaderSize = 12;      // "DIRC", version, entry count
constexpr std::size_t ChecksumSize = 20;    // SHA-1 of all before it
constexpr std::size_t EntryFixedSize = 62;  // stat data 40, id 20, flags 2
constexpr std::uint16_t FlagExtended = 0x4000;
constexpr std::uint16_t NameLengthMask = 0x0FFF;
constexpr std::uint32_t ModeTypeMask = 0170000;
constexpr std::uint32_t ModeDirectory = 0040000;  // a sparse index's directory entry

std::uint32_t Be32(std::string_view data, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint16_t Be16(std::string_view data, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// The prefix-strip count of a version 4 entry, git's varint (each continuation adds one
// before shifting); false when it runs past end or overflows.
bool DecodeVarint(std::string_view data, std::size_t& at, std::size_t end, std::uint64_t& value) {
  if (at >= end) return false;
  unsigned char c = static_cast<unsigned char>(data[at++]);
  value = c & 127U;
  while ((c & 128U) != 0) {
    if (at >= end || value >= (std::uint64_t{1} << 56)) return false;
    c = static_cast<unsigned char>(data[at++]);
    value = ((value + 1) << 7) + (c & 127U);
  }
  return true;
}

// True when the repository's ids are not SHA-1 (extensions.objectFormat): their entries are longer.
bool UsesOtherHash(const TGitRepository& repository) {
  std::string config, reason;
  const std::string path = repository.CommonDir + Platform::PathSeparator() + "config";
  if (!Platform::ReadWholeStream(
          path, [&config](std::string_view piece) { config.append(piece); }, reason))
    return false;
  std::transform(config.begin(), config.end(), config.begin(), [](char c) { return AsciiLower(c); });
  return config.find("objectformat") != std::string::npos;
}

// The file in one buffer of its size (read in large pieces: growing a string piece by piece
// took 17 of 23 ms for an index of 200 000 entries); a file that grew is read to its end.
bool ReadWholeFile(const std::string& path, std::int64_t size, std::string& data, std::string& reason) {
  const std::unique_ptr<Platform::TReadFile> file = Platform::FileSystem().OpenRead(path, reason);
  if (!file) return false;
  data.resize(static_cast<std::size_t>(size > 0 ? size : 0) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == data.size()) data.resize(data.size() * 2);
    const std::int64_t n = file->Read(data.data() + got, data.size() - got, reason);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return true;
}

}  // namespace

// ---- TTrackedPaths ---------------------------------------------------------------

std::string_view TTrackedPaths::At(std::size_t i) const {
  const std::size_t end = i + 1 < offsets_.size() ? offsets_[i + 1] : names_.size();
  return std::string_view(names_).substr(offsets_[i], end - offsets_[i]);
}

void TTrackedPaths::Add(std::string_view path) {
  if (!offsets_.empty() && At(offsets_.size() - 1) == path) return;
  offsets_.push_back(static_cast<std::uint32_t>(names_.size()));
  names_.append(path);
}

void TTrackedPaths::Reserve(std::size_t count, std::size_t bytes) {
  offsets_.reserve(count);
  names_.reserve(bytes);
}

void TTrackedPaths::Clear() {
  names_.clear();
  offsets_.clear();
}

std::size_t TTrackedPaths::LowerBound(std::string_view path) const {
  std::size_t low = 0, high = offsets_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (At(middle) < path) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

bool TTrackedPaths::Contains(std::string_view path) const {
  const std::size_t at = LowerBound(path);
  return at < offsets_.size() && At(at) == path;
}

bool TTrackedPaths::HasAnyBelow(std::string_view dir) const {
  if (dir.empty()) return !offsets_.empty();
  const std::string prefix = std::string(dir) + "/";
  const std::size_t at = LowerBound(prefix);
  return at < offsets_.size() && At(at).starts_with(prefix);
}

// ---- Reading ----------------------------------------------------------------------

bool ParseIndex(std::string_view data, TTrackedPaths& paths, bool& unsupported, std::string& error) {
  unsupported = false;
  paths.Clear();
  if (data.size() < HeaderSize + ChecksumSize || data.substr(0, 4) != "DIRC") {
    error = "not an index file (no DIRC header)";
    return false;
  }
  const std::uint32_t version = Be32(data, 4);
  if (version < 2 || version > 4) {
    unsupported = true;
    error = "index version " + std::to_string(version);
    return false;
  }
  const std::uint32_t count = Be32(data, 8);
  // Each entry takes more bytes than its path: the file's size bounds the paths' bytes.
  paths.Reserve(std::min<std::size_t>(count, data.size() / EntryFixedSize), data.size());
  const std::size_t end = data.size() - ChecksumSize;
  std::size_t at = HeaderSize;
  std::string name;  // version 4 keeps the previous name to expand the next from
  for (std::uint32_t i = 0; i < count; ++i) {
    if (end - at < EntryFixedSize) {
      error = "index ends inside entry " + std::to_string(i);
      return false;
    }
    const std::uint32_t mode = Be32(data, at + 24);
    const std::uint16_t flags = Be16(data, at + 60);
    std::size_t nameAt = at + EntryFixedSize;
    if ((flags & FlagExtended) != 0) {
      if (version < 3) {
        error = "extended flags in a version 2 index";
        return false;
      }
      nameAt += 2;
    }
    if ((mode & ModeTypeMask) == ModeDirectory) {
      unsupported = true;
      error = "sparse index";
      return false;
    }
    if (version == 4) {
      std::uint64_t strip = 0;
      if (!DecodeVarint(data, nameAt, end, strip) || strip > name.size()) {
        error = "bad path compression in entry " + std::to_string(i);
        return false;
      }
      const std::size_t nul = data.find('\0', nameAt);
      if (nul == std::string_view::npos || nul >= end) {
        error = "unterminated path in entry " + std::to_string(i);
        return false;
      }
      name.resize(name.size() - static_cast<std::size_t>(strip));
      name.append(data.substr(nameAt, nul - nameAt));
      paths.Add(name);
      at = nul + 1;
    } else {
      std::size_t length = flags & NameLengthMask;
      if (length == NameLengthMask) {  // 4095 or longer: the terminating NUL tells
        const std::size_t nul = data.find('\0', nameAt);
        length = nul == std::string_view::npos ? end : nul - nameAt;
      }
      const std::size_t entrySize = ((nameAt - at) + length + 8) & ~std::size_t{7};
      if (nameAt + length >= end || entrySize > end - at || data[nameAt + length] != '\0') {
        error = "bad path in entry " + std::to_string(i);
        return false;
      }
      paths.Add(data.substr(nameAt, length));
      at += entrySize;
    }
  }
  // Extensions: a 4-byte signature and a 32-bit size each, up to the checksum exactly.
  while (at < end) {
    if (end - at < 8 || Be32(data, at + 4) > end - at - 8) {
      error = "bad extension after the entries";
      return false;
    }
    const std::string_view signature = data.substr(at, 4);
    if (signature == "link" || signature == "sdir") {  // split index; sparse index
      unsupported = true;
      error = "index extension " + std::string(signature);
      return false;
    }
    at += 8 + Be32(data, at + 4);
  }
  return true;
}

bool ListTrackedPathsWithGit(const TGitRepository& repository, TTrackedPaths& paths, std::string& error) {
  const TStringArray args{"ls-files", "-z", "--cached"};  // run at the root: paths from there
  std::string output;
  if (!RunGit(repository.WorkTree, args, output, error)) return false;
  paths.Clear();
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t nul = output.find('\0', start);
    if (nul == std::string::npos) {
      error = GitCommandName(args) + " ended inside a path";
      return false;
    }
    paths.Add(std::string_view(output).substr(start, nul - start));
    start = nul + 1;
  }
  return true;
}

bool ReadTrackedPaths(const TGitRepository& repository, TTrackedPaths& paths, std::string& error) {
  const std::string path = repository.GitDir + Platform::PathSeparator() + "index";
  paths.Clear();
  const Platform::TFileStatus status = Platform::FileSystem().GetStatus(path, true);
  if (status.Type == Platform::TFileType::ftNone) return true;  // nothing was ever added
  std::string data, reason;
  if (!ReadWholeFile(path, status.Size, data, reason)) {
    error = "Unable to read the index \"" + path + "\": " + reason;
    return false;
  }
  bool unsupported = false;
  if (!UsesOtherHash(repository) && ParseIndex(data, paths, unsupported, error)) return true;
  // What the reader does not know, and a file it cannot make sense of, is left to git, whose
  // error names the fault when the file is indeed broken.
  return ListTrackedPathsWithGit(repository, paths, error);
}

}  // namespace Brix
