#include "linecount/Nolvex.LanguageScanBodies.h"

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace Nolvex {

namespace {

// The bytes of v that are the pair's first byte with something other than its second
// after them (next: the 32 bytes after v's first).
__attribute__((target("avx2"))) std::uint32_t LoneFirsts(__m256i v, const unsigned char* next, __m256i first,
                                                         __m256i second) {
  const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, first))) &
         ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(after, second)));
}

// The byte classes both scans need, for one stop set: set membership by two table
// lookups (the nibble tables of TStopSet, so the cost does not grow with the number of
// markers), a pair's lone first bytes, and white space as in the SSE2 body. Top: the set
// holds the bytes from 0x80 on, tested by their top bit (a separate instance, so that the
// scans of ASCII sets stay as they were).
template <bool Top>
struct TAvx2Classes {
  __m256i Low, High, Nibble, Zero, Space, Nine, Four, PairFirst, PairSecond;
  bool Pair;
  bool TopBit;  // Top, and this set holds those bytes (a language's other sets may not)

  __attribute__((target("avx2"))) explicit TAvx2Classes(const TStopSet& stops)
      : Low(_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(stops.NibbleLow())))),
        High(_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(stops.NibbleHigh())))),
        Nibble(_mm256_set1_epi8(0x0F)),
        Zero(_mm256_setzero_si256()),
        Space(_mm256_set1_epi8(' ')),
        Nine(_mm256_set1_epi8(9)),
        Four(_mm256_set1_epi8(4)),
        PairFirst(_mm256_set1_epi8(static_cast<char>(stops.PairFirst()))),
        PairSecond(_mm256_set1_epi8(static_cast<char>(stops.PairSecond()))),
        Pair(stops.HasPair()),
        TopBit(Top && stops.HasHigh()) {}

  // The stop bytes of v (next: the 32 bytes after v's first, read for the pair).
  __attribute__((target("avx2"))) std::uint32_t StopBits(__m256i v, const unsigned char* next) const {
    const __m256i lo = _mm256_and_si256(v, Nibble);
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), Nibble);
    const __m256i hit = _mm256_and_si256(_mm256_shuffle_epi8(Low, lo), _mm256_shuffle_epi8(High, hi));
    auto bits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, Zero)));
    if constexpr (Top) {
      if (TopBit) bits |= static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
    if (Pair) bits &= ~LoneFirsts(v, next, PairFirst, PairSecond);
    return bits;
  }

  // The bytes of v that are not white space (space, tab, LF, VT, FF, CR).
  __attribute__((target("avx2"))) std::uint32_t TextBits(__m256i v) const {
    const __m256i shifted = _mm256_sub_epi8(v, Nine);
    const __m256i white =
        _mm256_or_si256(_mm256_cmpeq_epi8(v, Space), _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, Four), shifted));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(white));
  }
};

}  // namespace

template <bool Top>
__attribute__((target("avx2"))) std::size_t Avx2SkipScan(const unsigned char* data, std::size_t size,
                                                         const TStopSet& stops, bool& nonWhite) {
  const TAvx2Classes<Top> classes(stops);
  std::size_t i = 0;
  for (; i + 32 < size; i += 32) {  // the byte after the block is read for the pair
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const std::uint32_t stopBits = classes.StopBits(v, data + i + 1);
    const std::uint32_t textBits = nonWhite ? 0 : classes.TextBits(v);
    if (stopBits != 0) {
      const unsigned first = static_cast<unsigned>(std::countr_zero(stopBits));
      if ((textBits & ((std::uint32_t{1} << first) - 1)) != 0) nonWhite = true;
      return i + first;
    }
    if (textBits != 0) nonWhite = true;
  }
  return i + PortableSkipScan(data + i, size - i, stops, nonWhite);
}

// The lines of a block are taken from its stop and line-end masks: each LF below the
// block's first other stop ends a line, text when a text bit lies between it and the line's
// start. The first other stop ends the scan at its line's start.
template <bool Top>
__attribute__((target("avx2"))) std::size_t Avx2WholeLines(const unsigned char* data, std::size_t size,
                                                           const TStopSet& stops, TSkipScan skip, TWholeLines& lines) {
  const TAvx2Classes<Top> classes(stops);
  const __m256i lf = _mm256_set1_epi8('\n');
  std::size_t start = 0;    // of the current line
  std::uint64_t carry = 0;  // 1: the current line's bytes in earlier blocks hold text
  // Counted here, not in lines: stores through it would be reloaded after every block
  // (the data may alias it, as far as the compiler knows).
  std::int64_t ended = 0;
  std::int64_t text = 0;
  const auto finish = [&] {
    lines.Text += text;
    lines.Blank += ended - text;
  };
  std::size_t i = 0;
  for (; i + 32 < size; i += 32) {  // the byte after the block is read for the pair
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const std::uint32_t stopBits = classes.StopBits(v, data + i + 1);
    const auto lfBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)));
    const std::uint32_t textBits = classes.TextBits(v);
    const std::uint32_t other = stopBits & ~lfBits;
    const std::uint32_t below = other != 0 ? (std::uint32_t{1} << std::countr_zero(other)) - 1 : ~std::uint32_t{0};
    // A line ending here holds text when a carry set off by a text bit (or by the line's
    // text in earlier blocks) runs up through its bytes to its LF: adding the text bits to
    // the non-LF bits carries through each line and stops at its LF. No branch per line.
    const std::uint32_t ends = lfBits & below;
    const std::uint64_t carried = std::uint64_t{~lfBits} + textBits + carry;
    text += std::popcount(static_cast<std::uint32_t>(carried) & ends);
    ended += std::popcount(ends);
    if (ends != 0) start = i + 32 - static_cast<std::size_t>(std::countl_zero(ends));
    if (other != 0) {
      finish();
      return start;
    }
    carry = carried >> 32;  // the part after the last LF holds text
  }
  finish();
  // The tail: the rest of the current line, then whole lines one at a time.
  bool tailText = carry != 0;
  const std::size_t stop = i + skip(data + i, size - i, stops, tailText);
  if (stop == size || data[stop] != '\n') return start;
  ++(tailText ? lines.Text : lines.Blank);
  start = stop + 1;
  return start + LoopWholeLines(data + start, size - start, stops, skip, lines);
}

template __attribute__((target("avx2"))) std::size_t Avx2SkipScan<false>(const unsigned char*, std::size_t,
                                                                         const TStopSet&, bool&);
template __attribute__((target("avx2"))) std::size_t Avx2SkipScan<true>(const unsigned char*, std::size_t,
                                                                        const TStopSet&, bool&);
template __attribute__((target("avx2"))) std::size_t Avx2WholeLines<false>(const unsigned char*, std::size_t,
                                                                           const TStopSet&, TSkipScan, TWholeLines&);
template __attribute__((target("avx2"))) std::size_t Avx2WholeLines<true>(const unsigned char*, std::size_t,
                                                                          const TStopSet&, TSkipScan, TWholeLines&);

}  // namespace Nolvex
