#include "linecount/Nolvex.LanguageScanBodies.h"

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace Nolvex {

// White space as in the SSE2 body.
// Set membership for any set by two table lookups (the nibble tables of TStopSet): the
// cost does not grow with the number of markers.
__attribute__((target("avx2"))) std::size_t Avx2SkipScan(const unsigned char* data, std::size_t size,
                                                     const TStopSet& stops, bool& nonWhite) {
  const __m256i low = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(stops.NibbleLow())));
  const __m256i high =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(stops.NibbleHigh())));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i space = _mm256_set1_epi8(' ');
  const __m256i nine = _mm256_set1_epi8(9);
  const __m256i four = _mm256_set1_epi8(4);
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const __m256i lo = _mm256_and_si256(v, nibble);
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    const __m256i hit = _mm256_and_si256(_mm256_shuffle_epi8(low, lo), _mm256_shuffle_epi8(high, hi));
    const auto stopBits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, zero)));
    std::uint32_t textBits = 0;
    if (!nonWhite) {
      const __m256i shifted = _mm256_sub_epi8(v, nine);
      const __m256i white = _mm256_or_si256(_mm256_cmpeq_epi8(v, space),
                                            _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, four), shifted));
      textBits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(white));
    }
    if (stopBits != 0) {
      const unsigned first = static_cast<unsigned>(std::countr_zero(stopBits));
      if ((textBits & ((std::uint32_t{1} << first) - 1)) != 0) nonWhite = true;
      return i + first;
    }
    if (textBits != 0) nonWhite = true;
  }
  return i + PortableSkipScan(data + i, size - i, stops, nonWhite);
}

}  // namespace Nolvex
