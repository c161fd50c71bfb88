// tests/support/MemoryFile.h: an open file whose bytes are in memory, for the counting tests
// and fuzzers. It hands out at most MaxChunk bytes per read, fails every read that reaches
// FailAt, reports a size other than its content's and plays a file opened without a lookup
// when told. ReadAt keeps no state, so several threads may read at once; a negative offset
// is the caller's fault and aborts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/Platform.h"

namespace TestSupport {

class TMemoryFile final : public Platform::TReadFile {
public:
  explicit TMemoryFile(std::string content) : content_(std::move(content)), size_(content_.size()) {}
  TMemoryFile& MaxChunk(std::size_t bytes) { return maxChunk_ = bytes, *this; }
  TMemoryFile& FailAt(std::int64_t offset) { return failAt_ = offset, *this; }
  TMemoryFile& ReportSize(std::int64_t size) { return size_ = size, *this; }
  // Opened without a lookup, as where sizes are exact; notRegular non-empty: what the
  // lookup finds (a FIFO or a directory in the file's place).
  TMemoryFile& Unlooked(std::string notRegular = {}) {
    return unlooked_ = true, notRegular_ = std::move(notRegular), *this;
  }
  // How often Size and IsRegularFile were asked.
  int Lookups() const { return lookups_; }

  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override;
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) override;
  std::int64_t Size() override { return ++lookups_, size_; }
  bool ShortReadEndsFile() const override { return unlooked_; }
  bool IsRegularFile(std::string& reason) override;

private:
  std::string content_;
  std::int64_t size_;
  bool unlooked_ = false;
  std::string notRegular_;
  int lookups_ = 0;
  std::size_t maxChunk_ = std::numeric_limits<std::size_t>::max();
  std::int64_t failAt_ = -1;
  std::int64_t position_ = 0;
};

}  // namespace TestSupport
