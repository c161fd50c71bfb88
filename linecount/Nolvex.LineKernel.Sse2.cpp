/*
 * Counts line ends and blank lines in 16-byte blocks with SSE2, which is 16 units of UTF-8 or 8 of
 * UTF-16. Comparing the block with the same block loaded one unit earlier puts each unit and its
 * predecessor in one lane. Matches gather in narrow lane counters, which are emptied into wider
 * totals before they can overflow. The scans need at least one unit, since they begin at unit 1
 * and subtract that from an unsigned count.
 */
#include "linecount/Nolvex.LineKernelBodies.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Nolvex {

namespace {

__attribute__((target("sse2"))) void Sse2Utf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  std::size_t i = 1;
  const __m128i cr = _mm_set1_epi8(static_cast<char>(CR));
  const __m128i lf = _mm_set1_epi8(static_cast<char>(LF));
  const __m128i zero = _mm_setzero_si128();
  __m128i ends = zero;
  __m128i blanks = zero;
  while (units - i >= 16) {
    // The cap of 255 is the most a byte lane can hold at one match a block.
    const std::size_t blocks = std::min<std::size_t>((units - i) / 16, 255);
    __m128i laneEnds = zero;
    __m128i laneBlanks = zero;
    for (std::size_t b = 0; b < blocks; ++b, i += 16) {
      const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      // Stays inside the data because i is at least 1. It also rereads the last unit of the block
      // before, so a CR LF split between two blocks still counts once.
      const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 1));
      const __m128i wasCr = _mm_cmpeq_epi8(prev, cr);
      const __m128i wasEnd = _mm_or_si128(wasCr, _mm_cmpeq_epi8(prev, lf));
      const __m128i end = _mm_or_si128(_mm_cmpeq_epi8(cur, cr), _mm_andnot_si128(wasCr, _mm_cmpeq_epi8(cur, lf)));
      laneEnds = _mm_sub_epi8(laneEnds, end);
      // An end right after CR or LF closes a line of length 0. The CR LF pair is not among them,
      // as its LF is no end.
      laneBlanks = _mm_sub_epi8(laneBlanks, _mm_and_si128(end, wasEnd));
    }
    ends = _mm_add_epi64(ends, _mm_sad_epu8(laneEnds, zero));
    blanks = _mm_add_epi64(blanks, _mm_sad_epu8(laneBlanks, zero));
  }
  // The aligned stores below fault on an address that is not a multiple of 16.
  alignas(16) std::uint64_t e[2], b[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(e), ends);
  _mm_store_si128(reinterpret_cast<__m128i*>(b), blanks);
  counts.LineEnds += static_cast<std::int64_t>(e[0] + e[1]);
  counts.BlankLines += static_cast<std::int64_t>(b[0] + b[1]);
  // With 40 units, 39 follow unit 0: two blocks take 32, i is 33, and 7 are left for this call.
  CountPairs(TUtf8At{data}, i, units, counts);
}

template <class TUnitAt>
__attribute__((target("sse2"))) void Sse2Utf16(const unsigned char* data, std::size_t units, TPairCounts& counts,
                                               unsigned crWord, unsigned lfWord) {
  std::size_t i = 1;
  const __m128i cr = _mm_set1_epi16(static_cast<short>(crWord));
  const __m128i lf = _mm_set1_epi16(static_cast<short>(lfWord));
  while (units - i >= 8) {
    const std::size_t blocks = std::min<std::size_t>((units - i) / 8, 16384);
    __m128i laneEnds = _mm_setzero_si128();
    __m128i laneBlanks = _mm_setzero_si128();
    for (std::size_t b = 0; b < blocks; ++b, i += 8) {
      const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i));
      const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i - 2));
      const __m128i wasCr = _mm_cmpeq_epi16(prev, cr);
      const __m128i wasEnd = _mm_or_si128(wasCr, _mm_cmpeq_epi16(prev, lf));
      const __m128i end = _mm_or_si128(_mm_cmpeq_epi16(cur, cr), _mm_andnot_si128(wasCr, _mm_cmpeq_epi16(cur, lf)));
      laneEnds = _mm_sub_epi16(laneEnds, end);
      laneBlanks = _mm_sub_epi16(laneBlanks, _mm_and_si128(end, wasEnd));
    }
    alignas(16) std::uint16_t e[8], b[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(e), laneEnds);
    _mm_store_si128(reinterpret_cast<__m128i*>(b), laneBlanks);
    // Added one by one, since the byte sum used for UTF-8 would split these 16-bit counters.
    for (int k = 0; k < 8; ++k) {
      counts.LineEnds += e[k];
      counts.BlankLines += b[k];
    }
  }
  CountPairs(TUnitAt{data}, i, units, counts);
}

void Sse2Utf16LE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  Sse2Utf16<TUtf16LEAt>(data, units, counts, CR, LF);
}
void Sse2Utf16BE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  // A big-endian unit loaded as a little-endian word has its bytes swapped.
  Sse2Utf16<TUtf16BEAt>(data, units, counts, CR << 8, LF << 8);
}

}  // namespace

// The order must match the values of TTextEncoding, by which ScanLineUnits picks an entry.
const TPairScans Sse2PairScans = {Sse2Utf8, Sse2Utf16LE, Sse2Utf16BE};

}  // namespace Nolvex
