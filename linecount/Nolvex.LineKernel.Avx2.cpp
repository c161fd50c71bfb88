#include "linecount/Nolvex.LineKernelBodies.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Nolvex {

namespace {

// The attribute compiles this function for AVX2 whatever the build flags, so it may run only on a
// CPU that has it.
__attribute__((target("avx2"))) void Avx2Utf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  std::size_t i = 1;
  const __m256i cr = _mm256_set1_epi8(static_cast<char>(CR));
  const __m256i lf = _mm256_set1_epi8(static_cast<char>(LF));
  const __m256i zero = _mm256_setzero_si256();
  __m256i ends = zero;
  __m256i blanks = zero;
  while (units - i >= 32) {
    // A byte lane gains at most 1 a block, so after 255 blocks it must be emptied or it could wrap
    // to 0.
    const std::size_t blocks = std::min<std::size_t>((units - i) / 32, 255);
    __m256i laneEnds = zero;
    __m256i laneBlanks = zero;
    for (std::size_t b = 0; b < blocks; ++b, i += 32) {
      const __m256i cur = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
      const __m256i prev = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i - 1));
      const __m256i wasCr = _mm256_cmpeq_epi8(prev, cr);
      const __m256i wasEnd = _mm256_or_si256(wasCr, _mm256_cmpeq_epi8(prev, lf));
      // CR ends a line, LF only when not after CR. In x CR LF LF the ends are the CR and the last
      // LF, and only that LF closes a blank line.
      const __m256i end =
          _mm256_or_si256(_mm256_cmpeq_epi8(cur, cr), _mm256_andnot_si256(wasCr, _mm256_cmpeq_epi8(cur, lf)));
      // A match is 0xFF, that is -1, so subtracting it adds 1.
      laneEnds = _mm256_sub_epi8(laneEnds, end);
      laneBlanks = _mm256_sub_epi8(laneBlanks, _mm256_and_si256(end, wasEnd));
    }
    // Sums each 8 byte lanes into a 64-bit lane, at most 8 * 255 = 2040 a pass.
    ends = _mm256_add_epi64(ends, _mm256_sad_epu8(laneEnds, zero));
    blanks = _mm256_add_epi64(blanks, _mm256_sad_epu8(laneBlanks, zero));
  }
  alignas(32) std::uint64_t e[4], b[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(e), ends);
  _mm256_store_si256(reinterpret_cast<__m256i*>(b), blanks);
  counts.LineEnds += static_cast<std::int64_t>(e[0] + e[1] + e[2] + e[3]);
  counts.BlankLines += static_cast<std::int64_t>(b[0] + b[1] + b[2] + b[3]);
  CountPairs(TUtf8At{data}, i, units, counts);
}

template <class TUnitAt>
__attribute__((target("avx2"))) void Avx2Utf16(const unsigned char* data, std::size_t units, TPairCounts& counts,
                                               unsigned crWord, unsigned lfWord) {
  std::size_t i = 1;
  const __m256i cr = _mm256_set1_epi16(static_cast<short>(crWord));
  const __m256i lf = _mm256_set1_epi16(static_cast<short>(lfWord));
  while (units - i >= 16) {
    // At most 16384 per 16-bit lane, well below 65535.
    const std::size_t blocks = std::min<std::size_t>((units - i) / 16, 16384);
    __m256i laneEnds = _mm256_setzero_si256();
    __m256i laneBlanks = _mm256_setzero_si256();
    for (std::size_t b = 0; b < blocks; ++b, i += 16) {
      const __m256i cur = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 2 * i));
      const __m256i prev = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 2 * i - 2));
      const __m256i wasCr = _mm256_cmpeq_epi16(prev, cr);
      const __m256i wasEnd = _mm256_or_si256(wasCr, _mm256_cmpeq_epi16(prev, lf));
      const __m256i end =
          _mm256_or_si256(_mm256_cmpeq_epi16(cur, cr), _mm256_andnot_si256(wasCr, _mm256_cmpeq_epi16(cur, lf)));
      laneEnds = _mm256_sub_epi16(laneEnds, end);
      laneBlanks = _mm256_sub_epi16(laneBlanks, _mm256_and_si256(end, wasEnd));
    }
    alignas(32) std::uint16_t e[16], b[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(e), laneEnds);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b), laneBlanks);
    for (int k = 0; k < 16; ++k) {
      counts.LineEnds += e[k];
      counts.BlankLines += b[k];
    }
  }
  CountPairs(TUnitAt{data}, i, units, counts);
}

void Avx2Utf16LE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  Avx2Utf16<TUtf16LEAt>(data, units, counts, CR, LF);
}
void Avx2Utf16BE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  // Bytes 00 0D load as the little-endian word 0x0D00, hence the shift.
  Avx2Utf16<TUtf16BEAt>(data, units, counts, CR << 8, LF << 8);
}

}  // namespace

const TPairScans Avx2PairScans = {Avx2Utf8, Avx2Utf16LE, Avx2Utf16BE};

}  // namespace Nolvex
