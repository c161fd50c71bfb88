/*
 * Read is ReadAt at a moving position, so both share one rule: the request is clipped to the bytes
 * left and to the chunk limit, and failure is decided before a byte is copied.
 */
#include "tests/support/MemoryFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace TestSupport {

std::int64_t TMemoryFile::Read(void* buffer, std::size_t size, std::string& reason) {
  const std::int64_t got = ReadAt(buffer, size, position_, reason);
  if (got > 0) position_ += got;
  return got;
}

std::int64_t TMemoryFile::ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) {
  if (offset < 0) std::abort();
  const auto available = static_cast<std::int64_t>(content_.size()) - std::min<std::int64_t>(offset, content_.size());
  const auto n = std::min(static_cast<std::int64_t>(std::min(size, maxChunk_)), available);
  // An empty read counts as one byte: with failAt_ at 10, a read ending at 10 passes, but one
  // starting there fails even if the content ends there.
  if (failAt_ >= 0 && offset + std::max<std::int64_t>(n, 1) > failAt_) {
    reason = "Input/output error";
    return -1;
  }
  if (n > 0) std::memcpy(buffer, content_.data() + offset, static_cast<std::size_t>(n));
  return n;
}

bool TMemoryFile::IsRegularFile(std::string& reason) {
  ++lookups_;
  reason = notRegular_;
  return notRegular_.empty();
}

}  // namespace TestSupport
