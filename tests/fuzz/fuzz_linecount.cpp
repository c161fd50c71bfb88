// Fuzzes the line counter with any bytes and any buffer size from 1 byte up. The streaming
// counts (the file reader with short reads and split ranges, and the tally fed piece by
// piece with each available kernel) must equal those of the one-shot reference below: decode
// the whole text by its byte-order mark, then split it at CR, LF and CR LF.
// Input: three setting bytes, then the file's content.
//   bytes 0-1: buffer size, 1 + (b0 + 256 b1) % 4096
//   byte 2:    bits 0-1 kernel (portable, SSE2, AVX2, where the CPU has it); bits 2-4 the
//              longest read the file hands out (0: any, else 2^(k-1) bytes); bits 5-7:
//              6 counts on 2 threads, 7 on 4, anything else on one
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linecount/Nolvex.LineCounter.h"
#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.LineTally.h"
#include "platform/Platform.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace Nolvex;

// Code units of the whole text; a UTF-16 text's odd last byte is one more (replacement) unit.
std::vector<char32_t> Decode(std::string_view bytes) {
  std::vector<char32_t> units;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    const bool littleEndian = at(0) == 0xFF;
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2)
      units.push_back(littleEndian ? char32_t(at(i) | at(i + 1) << 8) : char32_t(at(i) << 8 | at(i + 1)));
    if (i < bytes.size()) units.push_back(0xFFFD);
    return units;
  }
  // A UTF-8 sequence never holds a CR or LF byte and is at least one character long, so
  // every byte standing for itself splits the text at the same places into lines of the
  // same emptiness.
  for (std::size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; i < bytes.size(); ++i) units.push_back(at(i));
  return units;
}

TFileStats Reference(std::string_view bytes) {
  const std::vector<char32_t> text = Decode(bytes);
  TFileStats counts;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != U'\r' && text[pos] != U'\n') ++pos;
    ++counts.Lines;
    if (pos == start) ++counts.BlankLines;
    if (pos < text.size() && text[pos] == U'\r') ++pos;
    if (pos < text.size() && text[pos] == U'\n') ++pos;
  }
  counts.NotBlankLines = counts.Lines - counts.BlankLines;
  return counts;
}

[[noreturn]] void Fail(const char* what, std::string_view content, std::size_t bufferSize, const TFileStats& got,
                       const TFileStats& expected) {
  std::fprintf(stderr, "line counter: %s (buffer %zu)\n  got %lld/%lld/%lld, expected %lld/%lld/%lld\n  content:", what,
               bufferSize, static_cast<long long>(got.Lines), static_cast<long long>(got.BlankLines),
               static_cast<long long>(got.NotBlankLines), static_cast<long long>(expected.Lines),
               static_cast<long long>(expected.BlankLines), static_cast<long long>(expected.NotBlankLines));
  for (const char c : content.substr(0, 256)) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

bool Same(const TFileStats& a, const TFileStats& b) {
  return a.Lines == b.Lines && a.BlankLines == b.BlankLines && a.NotBlankLines == b.NotBlankLines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t bufferSize = 1 + (data[0] + 256u * data[1]) % 4096;
  const unsigned kernelBits = data[2] & 3;
  const unsigned readBits = (data[2] >> 2) & 7;
  const unsigned threadBits = data[2] >> 5;
  const std::string_view content(reinterpret_cast<const char*>(data + 3), size - 3);
  const TFileStats expected = Reference(content);

  TLineKernel kernel = kernelBits == 3   ? TLineKernel::lkNeon
                       : kernelBits == 2 ? TLineKernel::lkAvx2
                       : kernelBits == 1 ? TLineKernel::lkSse2
                                         : TLineKernel::lkPortable;
  if (!IsLineKernelAvailable(kernel)) kernel = TLineKernel::lkPortable;
  TLineTally tally;
  for (std::size_t at = 0; at < content.size(); at += bufferSize) {
    const std::string_view piece = content.substr(at, bufferSize);
    tally.Feed({reinterpret_cast<const unsigned char*>(piece.data()), piece.size()}, kernel);
  }
  const TLineSummary text = tally.Finish();
  TFileStats fed;
  fed.Lines = LinesOf(text);
  fed.BlankLines = BlankLinesOf(text);
  fed.NotBlankLines = fed.Lines - fed.BlankLines;
  if (!Same(fed, expected)) Fail("the tally fed in pieces differs", content, bufferSize, fed, expected);

  TestSupport::TMemoryFile file{std::string(content)};
  file.MaxChunk(readBits == 0 ? content.size() + 1 : std::size_t{1} << (readBits - 1));
  TCountOptions options;
  options.Threads = threadBits == 7 ? 4 : threadBits == 6 ? 2 : 1;
  options.BufferSize = bufferSize;
  options.SplitBufferSize = bufferSize;
  options.MinSplitSize = 0;
  TFileStats stats;
  CountOpenFile(file, "fuzzed", stats, options);
  if (!Same(stats, expected) || stats.Size != static_cast<std::int64_t>(content.size()))
    Fail("the file reader's counts differ", content, bufferSize, stats, expected);
  return 0;
}
