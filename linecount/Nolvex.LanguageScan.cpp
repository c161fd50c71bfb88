#include "linecount/Nolvex.LanguageScan.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NOLVEX_X86_SCANS 1
#else
#define NOLVEX_X86_SCANS 0
#endif

namespace Nolvex {

void TStopSet::Add(unsigned char byte) {
  if (byte >= 0x80 || stops_[byte]) return;
  stops_[byte] = true;
  bytes_[count_++] = byte;
  low_[byte & 15] |= static_cast<unsigned char>(1U << (byte >> 4));
  high_[byte >> 4] = static_cast<unsigned char>(1U << (byte >> 4));
}

namespace {

std::size_t PortableSkip(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite) {
  const bool* table = stops.Table();
  bool seen = false;
  std::size_t i = 0;
  for (; i < size && !table[data[i]]; ++i) seen |= !IsClassifierSpace(data[i]);
  nonWhite |= seen;
  return i;
}

#if NOLVEX_X86_SCANS
// Both vector bodies test 16 or 32 bytes at once and leave the tail to PortableSkip.
// White space there is " " or 9..13; 10 and 13 are line ends and always in the stop set,
// so they never stand before the first stop.

__attribute__((target("sse2"))) std::size_t Sse2Skip(const unsigned char* data, std::size_t size,
                                                     const TStopSet& stops, bool& nonWhite) {
  const int count = stops.Count();
  if (count > 12) return PortableSkip(data, size, stops, nonWhite);
  __m128i wanted[12];
  for (int k = 0; k < count; ++k) wanted[k] = _mm_set1_epi8(static_cast<char>(stops.Bytes()[k]));
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i four = _mm_set1_epi8(4);
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i hit = _mm_setzero_si128();
    for (int k = 0; k < count; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, wanted[k]));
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
  return i + PortableSkip(data + i, size - i, stops, nonWhite);
}

// Set membership for any set by two table lookups (the nibble tables of TStopSet): the
// cost does not grow with the number of markers.
__attribute__((target("avx2"))) std::size_t Avx2Skip(const unsigned char* data, std::size_t size,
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
  return i + PortableSkip(data + i, size - i, stops, nonWhite);
}
#endif  // NOLVEX_X86_SCANS

}  // namespace

TSkipScan SkipScanFor(TLineKernel kernel) {
  switch (kernel) {
#if NOLVEX_X86_SCANS
    case TLineKernel::lkAvx2: return Avx2Skip;
    case TLineKernel::lkSse2: return Sse2Skip;
#else
    case TLineKernel::lkAvx2:
    case TLineKernel::lkSse2:
#endif
    case TLineKernel::lkPortable: break;
  }
  return PortableSkip;
}

}  // namespace Nolvex
