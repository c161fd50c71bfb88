#include <immintrin.h>

#include <bit>
#include <cstddef>

#include "linecount/Nolvex.ContentScan.h"

namespace Nolvex {

namespace {

// The window tables in vector registers: each lookup takes the nibbles of 32 bytes.
struct TAvx2Windows {
  __m256i Lo[4], Hi[4], Nibble, Zero;

  __attribute__((target("avx2"))) explicit TAvx2Windows(const TWindowTables& tables)
      : Nibble(_mm256_set1_epi8(0x0F)), Zero(_mm256_setzero_si256()) {
    for (int k = 0; k < 4; ++k) {
      Lo[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(tables.Lo[k])));
      Hi[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(tables.Hi[k])));
    }
  }

  // The buckets of the 32 bytes at at by the tables of place k.
  __attribute__((target("avx2"))) __m256i LookUp(const unsigned char* at, int k) const {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return _mm256_and_si256(_mm256_shuffle_epi8(Lo[k], _mm256_and_si256(v, Nibble)),
                            _mm256_shuffle_epi8(Hi[k], _mm256_and_si256(_mm256_srli_epi16(v, 4), Nibble)));
  }

  // Nonzero bytes where a window starts at at[i] (at[-1] is read for the byte before).
  __attribute__((target("avx2"))) __m256i Hits(const unsigned char* at) const {
    return _mm256_and_si256(_mm256_and_si256(LookUp(at, 0), LookUp(at + 1, 1)),
                            _mm256_and_si256(LookUp(at + 2, 2), LookUp(at - 1, 3)));
  }

  __attribute__((target("avx2"))) std::uint32_t Bits(__m256i hits) const {
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hits, Zero)));
  }
};

// The same with 64-byte vectors (AVX-512BW): half the instructions a byte.
struct TAvx512Windows {
  __m512i Lo[4], Hi[4], Nibble;

  __attribute__((target("avx512bw"))) explicit TAvx512Windows(const TWindowTables& tables)
      : Nibble(_mm512_set1_epi8(0x0F)) {
    for (int k = 0; k < 4; ++k) {
      Lo[k] = _mm512_load_si512(tables.WideLo[k]);
      Hi[k] = _mm512_load_si512(tables.WideHi[k]);
    }
  }

  __attribute__((target("avx512bw"))) __m512i LookUp(const unsigned char* at, int k) const {
    const __m512i v = _mm512_loadu_si512(at);
    return _mm512_and_si512(_mm512_shuffle_epi8(Lo[k], _mm512_and_si512(v, Nibble)),
                            _mm512_shuffle_epi8(Hi[k], _mm512_and_si512(_mm512_srli_epi16(v, 4), Nibble)));
  }

  __attribute__((target("avx512bw"))) std::uint64_t Bits(const unsigned char* at) const {
    const __m512i hits = _mm512_and_si512(_mm512_and_si512(LookUp(at, 0), LookUp(at + 1, 1)),
                                          _mm512_and_si512(LookUp(at + 2, 2), LookUp(at - 1, 3)));
    return _mm512_test_epi8_mask(hits, hits);
  }

  // The same near the end, at of size bytes: past the end the masked loads read NUL, as the
  // portable scan does; only windows with two bytes before the end count.
  __attribute__((target("avx512bw"))) __m512i LookUpEnd(const unsigned char* at, std::ptrdiff_t left, int k) const {
    const __mmask64 mask = left >= 64 ? ~__mmask64{0} : left <= 0 ? 0 : (__mmask64{1} << left) - 1;
    const __m512i v = _mm512_maskz_loadu_epi8(mask, at);
    return _mm512_and_si512(_mm512_shuffle_epi8(Lo[k], _mm512_and_si512(v, Nibble)),
                            _mm512_shuffle_epi8(Hi[k], _mm512_and_si512(_mm512_srli_epi16(v, 4), Nibble)));
  }

  __attribute__((target("avx512bw"))) std::uint64_t BitsEnd(const unsigned char* at, std::ptrdiff_t left) const {
    const __m512i hits =
        _mm512_and_si512(_mm512_and_si512(LookUpEnd(at, left, 0), LookUpEnd(at + 1, left - 1, 1)),
                         _mm512_and_si512(LookUpEnd(at + 2, left - 2, 2), LookUpEnd(at - 1, left + 1, 3)));
    const std::uint64_t windows = left - 1 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (left - 1)) - 1;
    return _mm512_test_epi8_mask(hits, hits) & windows;
  }
};

}  // namespace

bool IsAvx512PairScanAvailable() {
  static const bool available = __builtin_cpu_supports("avx512bw") != 0;
  return available;
}

__attribute__((target("avx512bw"))) std::size_t Avx512PairScan(const unsigned char* data, std::size_t size,
                                                               std::size_t from, const TPairTables& tables) {
  std::size_t i = from;
  const TAvx512Windows windows(tables);
  for (; i + 66 <= size; i += 64) {
    const std::uint64_t bits = windows.Bits(data + i);
    if (bits != 0) return i + static_cast<unsigned>(std::countr_zero(bits));
  }
  for (; i + 1 < size; i += 64) {
    const std::uint64_t bits = windows.BitsEnd(data + i, static_cast<std::ptrdiff_t>(size - i));
    if (bits != 0) return i + static_cast<unsigned>(std::countr_zero(bits));
  }
  return size;
}

// 32 positions at a time: two table lookups of the nibbles of each byte, of the two bytes
// after it and of the one before, their AND nonzero where a window of some bucket may start.
__attribute__((target("avx2"))) std::size_t Avx2PairScan(const unsigned char* data, std::size_t size, std::size_t from,
                                                         const TPairTables& tables) {
  std::size_t i = from;
  const TAvx2Windows windows(tables);
  // Two blocks a round, tested together: candidates are rare.
  for (; i + 66 <= size; i += 64) {
    const __m256i first = windows.Hits(data + i);
    const __m256i second = windows.Hits(data + i + 32);
    const __m256i both = _mm256_or_si256(first, second);
    if (_mm256_testz_si256(both, both)) continue;
    const std::uint64_t bits = windows.Bits(first) | std::uint64_t{windows.Bits(second)} << 32;
    return i + static_cast<unsigned>(std::countr_zero(bits));
  }
  for (; i + 34 <= size; i += 32) {
    const std::uint32_t bits = windows.Bits(windows.Hits(data + i));
    if (bits != 0) return i + static_cast<unsigned>(std::countr_zero(bits));
  }
  return PortablePairScan(data, size, i, tables);
}

}  // namespace Nolvex
