// Scans one generated text REPEAT times with one kernel, for counting the instructions a
// kernel runs per byte under an emulator (bench/insn_count.sh): the difference between two
// repeat counts is scanning alone. The text is the kernel benchmarks' (bench/bench_text.h).
// Usage: kernel_insn_probe portable|sse2|avx2|neon lf|crlf|utf16 BYTES REPEAT
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench_text.h"
#include "linecount/Nolvex.LineKernel.h"

using namespace Nolvex;
using NolvexBench::TContent;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s portable|sse2|avx2|neon lf|crlf|utf16 BYTES REPEAT\n", argv[0]);
    return 2;
  }
  const std::string_view kernelName = argv[1], contentName = argv[2];
  const TLineKernel kernel = kernelName == "neon"   ? TLineKernel::lkNeon
                             : kernelName == "avx2" ? TLineKernel::lkAvx2
                             : kernelName == "sse2" ? TLineKernel::lkSse2
                                                    : TLineKernel::lkPortable;
  if (!IsLineKernelAvailable(kernel)) {
    std::fprintf(stderr, "kernel %s is not available here\n", argv[1]);
    return 2;
  }
  const TContent content = contentName == "utf16"  ? TContent::cUtf16
                           : contentName == "crlf" ? TContent::cCrLf
                                                   : TContent::cLf;
  const std::size_t size = std::strtoull(argv[3], nullptr, 10);
  const long repeat = std::strtol(argv[4], nullptr, 10);
  std::string text = NolvexBench::MakeText(content, size);
  text.resize(size);
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  const TTextEncoding encoding = content == TContent::cUtf16 ? TTextEncoding::teUtf16LE : TTextEncoding::teUtf8;
  std::int64_t lineEnds = 0;
  for (long r = 0; r < repeat; ++r) lineEnds += ScanLineUnits(bytes, encoding, kernel).LineEnds;
  std::printf("%lld line ends\n", static_cast<long long>(lineEnds));
  return 0;
}
