#include <immintrin.h>

#include <bit>

#include "linecount/Nolvex.ContentScan.h"

namespace Nolvex {

namespace {

__attribute__((target("avx2"))) inline __m256i Table(const std::uint8_t* t) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t)));
}

// The buckets of the 32 bytes at at, by the nibble tables lo and hi.
__attribute__((target("avx2"))) inline __m256i LookUp(const unsigned char* at, __m256i lo, __m256i hi) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return _mm256_and_si256(_mm256_shuffle_epi8(lo, _mm256_and_si256(v, nibble)),
                          _mm256_shuffle_epi8(hi, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

}  // namespace

// 32 positions at a time: two table lookups of the nibbles of each byte, of the two bytes
// after it and of the one before, their AND nonzero where a window of some bucket may start.
__attribute__((target("avx2"))) std::size_t Avx2PairScan(const unsigned char* data, std::size_t size,
                                                         std::size_t from, const TPairTables& tables) {
  const __m256i lo0 = Table(tables.Lo[0]), hi0 = Table(tables.Hi[0]);
  const __m256i lo1 = Table(tables.Lo[1]), hi1 = Table(tables.Hi[1]);
  const __m256i lo2 = Table(tables.Lo[2]), hi2 = Table(tables.Hi[2]);
  const __m256i lo3 = Table(tables.Lo[3]), hi3 = Table(tables.Hi[3]);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = from;
  if (i == 0) {  // the byte before the first is no byte of the text
    if (size < 2) return size;
    if (tables.BucketsAt(data, size, 0) != 0) return 0;
    i = 1;
  }
  for (; i + 34 <= size; i += 32) {
    const __m256i hit = _mm256_and_si256(
        _mm256_and_si256(LookUp(data + i, lo0, hi0), LookUp(data + i + 1, lo1, hi1)),
        _mm256_and_si256(LookUp(data + i + 2, lo2, hi2), LookUp(data + i - 1, lo3, hi3)));
    const auto bits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, zero)));
    if (bits != 0) return i + static_cast<unsigned>(std::countr_zero(bits));
  }
  return PortablePairScan(data, size, i, tables);
}

}  // namespace Nolvex
