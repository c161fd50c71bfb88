#include <immintrin.h>

#include <bit>

#include "linecount/Nolvex.ContentScan.h"

namespace Nolvex {

// 32 positions at a time: four table lookups of the nibbles of each byte and of the byte
// after it, their AND nonzero where a pair of some bucket may start.
__attribute__((target("avx2"))) std::size_t Avx2PairScan(const unsigned char* data, std::size_t size,
                                                         std::size_t from, const TPairTables& tables) {
  const __m256i lo1 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(tables.Lo1)));
  const __m256i hi1 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(tables.Hi1)));
  const __m256i lo2 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(tables.Lo2)));
  const __m256i hi2 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(tables.Hi2)));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = from;
  for (; i + 33 <= size; i += 32) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 1));
    const __m256i a = _mm256_and_si256(_mm256_shuffle_epi8(lo1, _mm256_and_si256(first, nibble)),
                                       _mm256_shuffle_epi8(hi1, _mm256_and_si256(_mm256_srli_epi16(first, 4), nibble)));
    const __m256i b = _mm256_and_si256(_mm256_shuffle_epi8(lo2, _mm256_and_si256(second, nibble)),
                                       _mm256_shuffle_epi8(hi2, _mm256_and_si256(_mm256_srli_epi16(second, 4), nibble)));
    const auto bits =
        ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(a, b), zero)));
    if (bits != 0) return i + static_cast<unsigned>(std::countr_zero(bits));
  }
  return PortablePairScan(data, size, i, tables);
}

}  // namespace Nolvex
