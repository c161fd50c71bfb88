#include "linecount/Nolvex.LanguageScanBodies.h"

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace Nolvex {

// White space is tested as " " or 9..13: 10 and 13 are line ends, always in the stop set,
// so they never stand before the first stop. Up to 12 stop bytes are compared one by one.
// Top: the set holds the bytes from 0x80 on, tested by their top bit.
template <bool Top>
__attribute__((target("sse2"))) std::size_t Sse2SkipScan(const unsigned char* data, std::size_t size,
                                                         const TStopSet& stops, bool& nonWhite) {
  const int count = stops.Count();
  if (count > 12) return PortableSkipScan(data, size, stops, nonWhite);
  __m128i wanted[12];
  for (int k = 0; k < count; ++k) wanted[k] = _mm_set1_epi8(static_cast<char>(stops.Bytes()[k]));
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i four = _mm_set1_epi8(4);
  const bool top = Top && stops.HasHigh();  // a language's other sets may hold none of them
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i hit = _mm_setzero_si128();
    for (int k = 0; k < count; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, wanted[k]));
    if constexpr (Top) {
      if (top) hit = _mm_or_si128(hit, v);
    }
    const unsigned stopBits = static_cast<unsigned>(_mm_movemask_epi8(hit));
    unsigned textBits = 0;
    if (!nonWhite) {
      const __m128i shifted = _mm_sub_epi8(v, nine);
      const __m128i white =
          _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(_mm_min_epu8(shifted, four), shifted));
      textBits = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFFU;
    }
    if (stopBits != 0) {
      const unsigned first = static_cast<unsigned>(std::countr_zero(stopBits));
      if ((textBits & ((1U << first) - 1)) != 0) nonWhite = true;
      return i + first;
    }
    if (textBits != 0) nonWhite = true;
  }
  return i + PortableSkipScan(data + i, size - i, stops, nonWhite);
}

template __attribute__((target("sse2"))) std::size_t Sse2SkipScan<false>(const unsigned char*, std::size_t,
                                                                         const TStopSet&, bool&);
template __attribute__((target("sse2"))) std::size_t Sse2SkipScan<true>(const unsigned char*, std::size_t,
                                                                        const TStopSet&, bool&);

}  // namespace Nolvex
