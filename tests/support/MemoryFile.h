// tests/support/MemoryFile.h: an open file whose bytes are in memory, for the counting tests
// and fuzzers. It hands out at most MaxChunk bytes per read, fails every read that reaches
// FailAt and reports a size other than its content's when told. ReadAt keeps no state, so
// several threads may read at once; a negative offset is the caller's fault and aborts.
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

  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override;
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) override;
  std::int64_t Size() override { return size_; }

private:
  std::string content_;
  std::int64_t size_;
  std::size_t maxChunk_ = std::numeric_limits<std::size_t>::max();
  std::int64_t failAt_ = -1;
  std::int64_t position_ = 0;
};

}  // namespace TestSupport
