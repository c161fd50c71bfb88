/*
 * Counts lines and blank lines in UTF-8 or UTF-16 text that may arrive in pieces. A scan judges
 * each unit by the one before it and returns a summary that also holds the kinds of the first and
 * last unit, so summaries of adjacent ranges can be merged in text order. A table selects the
 * portable, SSE2 or AVX2 loop for the encoding. TLineTally settles the encoding from the first
 * bytes unless it was given one, then scans and merges piece by piece. LineCountsOf turns the
 * summary of the whole text into the final counts.
 */
#include "app/Nolvex.LineKernel.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Guards the intrinsics, the target attributes and the table rows together, so other processors
// compile only the portable loops.
#define NOLVEX_X86_KERNELS 1
#else
#define NOLVEX_X86_KERNELS 0
#endif

namespace Nolvex {

namespace {

constexpr unsigned CR = 13;
constexpr unsigned LF = 10;

TUnitKind KindOf(unsigned unit) {
  return unit == CR ? TUnitKind::ukCR : unit == LF ? TUnitKind::ukLF : TUnitKind::ukOther;
}

bool IsLineEnd(TUnitKind kind) { return kind == TUnitKind::ukCR || kind == TUnitKind::ukLF; }

// The counts contributed by the units 1..n-1 of a range, each judged with the unit before
// it: a unit ends a line when it is CR, or LF not after CR; the line is blank when the unit
// before it also was a line end.
struct TPairCounts {
  // CR LF is counted at its CR, which leaves the LF without a count of its own.
  std::int64_t LineEnds = 0;
  std::int64_t BlankLines = 0;
};

struct TUtf8At {
  const unsigned char* Data;
  unsigned operator()(std::size_t i) const { return Data[i]; }
};
// Combining single bytes works at any address and on any host byte order: the bytes 0A 00 give 10.
struct TUtf16LEAt {
  const unsigned char* Data;
  unsigned operator()(std::size_t i) const { return Data[2 * i] | unsigned{Data[2 * i + 1]} << 8; }
};
// Here the bytes 00 0A give 10.
struct TUtf16BEAt {
  const unsigned char* Data;
  unsigned operator()(std::size_t i) const { return unsigned{Data[2 * i]} << 8 | Data[2 * i + 1]; }
};

// Units [from, to) with from >= 1; the portable kernel and the vector kernels' edges.
template <class TUnitAt>
void CountPairs(TUnitAt unitAt, std::size_t from, std::size_t to, TPairCounts& counts) {
  // Reached with nothing left when the vector blocks have consumed the whole range.
  if (from >= to) return;
  // State is seeded from the unit before the range, so a tail continues exactly where the blocks
  // stopped: an LF at from is not counted again if the last block ended in CR.
  const unsigned before = unitAt(from - 1);
  bool wasCr = before == CR;
  bool wasEnd = wasCr || before == LF;
  std::int64_t ends = 0;
  std::int64_t blanks = 0;
  for (std::size_t i = from; i < to; ++i) {
    const unsigned unit = unitAt(i);
    const bool isCr = unit == CR;
    const bool isLf = unit == LF;
    // For "a\r\n\r\nb" the first CR is an end, its LF is not, the second CR is an end after an end
    // and so blank, and its LF is not: 2 ends, 1 blank.
    const bool isEnd = isCr || (isLf && !wasCr);
    ends += isEnd;
    blanks += isEnd && wasEnd;
    wasCr = isCr;
    // An LF that was not counted still sets wasEnd, otherwise the line after a CR LF could not be
    // seen as blank.
    wasEnd = isCr || isLf;
  }
  counts.LineEnds += ends;
  counts.BlankLines += blanks;
}

using TPairScan = void (*)(const unsigned char* data, std::size_t units, TPairCounts& counts);

// Unit 0 has no unit before it in this range, so the scan starts at 1 and ScanLineUnits accounts
// for unit 0 itself.
void PortableUtf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  CountPairs(TUtf8At{data}, 1, units, counts);
}
void PortableUtf16LE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  CountPairs(TUtf16LEAt{data}, 1, units, counts);
}
void PortableUtf16BE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  CountPairs(TUtf16BEAt{data}, 1, units, counts);
}

#if NOLVEX_X86_KERNELS
// The vector kernels compare a block of units and the same block shifted back by one unit
// (a second, overlapping load), which gives "this unit" and "the unit before" side by side:
//   end   = CR | (LF & ~before CR)        blank = end & (before CR | before LF)
// Lanes of all ones are subtracted into narrow lane counters, which are widened before
// they can overflow (255 blocks of bytes, 16384 blocks of 16-bit units).

__attribute__((target("sse2"))) void Sse2Utf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  // Starting at 1 keeps the load at i - 1 inside the data. At least one unit is required, since
  // units - i is unsigned and would wrap for zero.
  std::size_t i = 1;
  const __m128i cr = _mm_set1_epi8(static_cast<char>(CR));
  const __m128i lf = _mm_set1_epi8(static_cast<char>(LF));
  const __m128i zero = _mm_setzero_si128();
  __m128i ends = zero;
  __m128i blanks = zero;
  while (units - i >= 16) {
    // A lane gains at most 1 per block and a byte holds 255. With 40 bytes, 39 remain, so 2 blocks
    // run, i becomes 33 and 7 bytes go to the scalar tail.
    const std::size_t blocks = std::min<std::size_t>((units - i) / 16, 255);
    __m128i laneEnds = zero;
    __m128i laneBlanks = zero;
    for (std::size_t b = 0; b < blocks; ++b, i += 16) {
      const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 1));
      const __m128i wasCr = _mm_cmpeq_epi8(prev, cr);
      const __m128i wasEnd = _mm_or_si128(wasCr, _mm_cmpeq_epi8(prev, lf));
      // andnot inverts its first operand, so this keeps the LFs that do not follow a CR.
      const __m128i end = _mm_or_si128(_mm_cmpeq_epi8(cur, cr), _mm_andnot_si128(wasCr, _mm_cmpeq_epi8(cur, lf)));
      // A matching lane is all ones, which is -1, so subtracting it adds 1.
      laneEnds = _mm_sub_epi8(laneEnds, end);
      laneBlanks = _mm_sub_epi8(laneBlanks, _mm_and_si128(end, wasEnd));
    }
    // The sum of absolute differences from zero adds up each group of eight byte lanes into a
    // 64-bit lane, which empties the narrow counters without overflow.
    ends = _mm_add_epi64(ends, _mm_sad_epu8(laneEnds, zero));
    blanks = _mm_add_epi64(blanks, _mm_sad_epu8(laneBlanks, zero));
  }
  alignas(16) std::uint64_t e[2], b[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(e), ends);
  _mm_store_si128(reinterpret_cast<__m128i*>(b), blanks);
  counts.LineEnds += static_cast<std::int64_t>(e[0] + e[1]);
  counts.BlankLines += static_cast<std::int64_t>(b[0] + b[1]);
  // The tail has fewer than 16 bytes; it rereads the byte before i to know how the last block
  // ended.
  CountPairs(TUtf8At{data}, i, units, counts);
}

// crWord and lfWord are CR and LF as they appear in a word loaded by the processor, while TUnitAt
// decodes the tail. Both must describe the same byte order, or blocks and tail would count
// different characters.
template <class TUnitAt>
__attribute__((target("sse2"))) void Sse2Utf16(const unsigned char* data, std::size_t units, TPairCounts& counts,
                                               unsigned crWord, unsigned lfWord) {
  std::size_t i = 1;
  const __m128i cr = _mm_set1_epi16(static_cast<short>(crWord));
  const __m128i lf = _mm_set1_epi16(static_cast<short>(lfWord));
  while (units - i >= 8) {
    // Each 16-bit lane gains at most 1 per block, so 16384 stays far below its limit of 65535.
    const std::size_t blocks = std::min<std::size_t>((units - i) / 8, 16384);
    __m128i laneEnds = _mm_setzero_si128();
    __m128i laneBlanks = _mm_setzero_si128();
    for (std::size_t b = 0; b < blocks; ++b, i += 8) {
      const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i));
      // One unit back is two bytes back here.
      const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i - 2));
      const __m128i wasCr = _mm_cmpeq_epi16(prev, cr);
      const __m128i wasEnd = _mm_or_si128(wasCr, _mm_cmpeq_epi16(prev, lf));
      const __m128i end = _mm_or_si128(_mm_cmpeq_epi16(cur, cr), _mm_andnot_si128(wasCr, _mm_cmpeq_epi16(cur, lf)));
      laneEnds = _mm_sub_epi16(laneEnds, end);
      laneBlanks = _mm_sub_epi16(laneBlanks, _mm_and_si128(end, wasEnd));
    }
    // The lanes are added up in scalar code as unsigned words; this runs once per batch, not per
    // block, so its cost is small.
    alignas(16) std::uint16_t e[8], b[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(e), laneEnds);
    _mm_store_si128(reinterpret_cast<__m128i*>(b), laneBlanks);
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

// Same method as Sse2Utf8 with 32 bytes a block: of 100 bytes, 99 remain after the first, 3 blocks
// take 96 and the scalar tail gets 3.
__attribute__((target("avx2"))) void Avx2Utf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  std::size_t i = 1;
  const __m256i cr = _mm256_set1_epi8(static_cast<char>(CR));
  const __m256i lf = _mm256_set1_epi8(static_cast<char>(LF));
  const __m256i zero = _mm256_setzero_si256();
  __m256i ends = zero;
  __m256i blanks = zero;
  while (units - i >= 32) {
    // The batch limit stays at 255, because it depends on the width of a lane and not on the
    // number of lanes.
    const std::size_t blocks = std::min<std::size_t>((units - i) / 32, 255);
    __m256i laneEnds = zero;
    __m256i laneBlanks = zero;
    for (std::size_t b = 0; b < blocks; ++b, i += 32) {
      const __m256i cur = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
      const __m256i prev = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i - 1));
      const __m256i wasCr = _mm256_cmpeq_epi8(prev, cr);
      const __m256i wasEnd = _mm256_or_si256(wasCr, _mm256_cmpeq_epi8(prev, lf));
      const __m256i end =
          _mm256_or_si256(_mm256_cmpeq_epi8(cur, cr), _mm256_andnot_si256(wasCr, _mm256_cmpeq_epi8(cur, lf)));
      laneEnds = _mm256_sub_epi8(laneEnds, end);
      laneBlanks = _mm256_sub_epi8(laneBlanks, _mm256_and_si256(end, wasEnd));
    }
    // Four 64-bit sums result, one per group of eight bytes, and all four must be added below.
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

// The two word values and TUnitAt must agree on byte order, as in Sse2Utf16; a block here is 16
// units, or 32 bytes.
template <class TUnitAt>
__attribute__((target("avx2"))) void Avx2Utf16(const unsigned char* data, std::size_t units, TPairCounts& counts,
                                               unsigned crWord, unsigned lfWord) {
  std::size_t i = 1;
  const __m256i cr = _mm256_set1_epi16(static_cast<short>(crWord));
  const __m256i lf = _mm256_set1_epi16(static_cast<short>(lfWord));
  while (units - i >= 16) {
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
    // The aligned stores need 32-byte alignment and would fault without the alignas.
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
// The bytes 00 0D load as the word 0x0D00, hence the shift by 8.
void Avx2Utf16BE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  Avx2Utf16<TUtf16BEAt>(data, units, counts, CR << 8, LF << 8);
}
#endif  // NOLVEX_X86_KERNELS

// [kernel][encoding]; nullptr where the processor family has no such kernel.
constexpr TPairScan PairScans[3][3] = {
    {PortableUtf8, PortableUtf16LE, PortableUtf16BE},
#if NOLVEX_X86_KERNELS
    {Sse2Utf8, Sse2Utf16LE, Sse2Utf16BE},
    {Avx2Utf8, Avx2Utf16LE, Avx2Utf16BE},
#else
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
#endif
};

// Decodes one unit at a time for the ends of a range; the scan loops use the readers directly and
// avoid this switch per unit.
unsigned UnitAt(const unsigned char* data, std::size_t i, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::teUtf16LE: return TUtf16LEAt{data}(i);
    case TTextEncoding::teUtf16BE: return TUtf16BEAt{data}(i);
    case TTextEncoding::teUtf8: break;
  }
  return data[i];
}

}  // namespace

// Looks only for a byte order mark and falls back to UTF-8 with no mark. The size is tested before
// the comparison, so a short or empty head matches nothing. EF BB BF 61 gives UTF-8 with a mark of
// 3 bytes.
TTextFormat DetectTextFormat(std::span<const unsigned char> head) {
  auto startsWith = [head](std::initializer_list<unsigned char> mark) {
    return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
  };
  if (startsWith({0xFF, 0xFE})) return {TTextEncoding::teUtf16LE, 2};
  if (startsWith({0xFE, 0xFF})) return {TTextEncoding::teUtf16BE, 2};
  if (startsWith({0xEF, 0xBB, 0xBF})) return {TTextEncoding::teUtf8, 3};
  return {TTextEncoding::teUtf8, 0};
}

std::size_t UnitSize(TTextEncoding encoding) { return encoding == TTextEncoding::teUtf8 ? 1 : 2; }

// The order of the arguments matters: a must directly precede b in the text. A summary without
// units is neutral, and it is returned past early because its First and Last describe no real
// unit.
TLineSummary MergeLineSummaries(const TLineSummary& a, const TLineSummary& b) {
  if (a.Units == 0) return b;
  if (b.Units == 0) return a;
  TLineSummary joined{a.Units + b.Units, a.LineEnds + b.LineEnds, a.BlankLines + b.BlankLines, a.First, b.Last};
  // b's first unit was judged as if after an ordinary character.
  if (b.First == TUnitKind::ukLF && a.Last == TUnitKind::ukCR) {
    // "a\r" and "\nb" hold one end each, but joined they have a single CR LF: 1 + 1 - 1 = 1.
    --joined.LineEnds;  // the LF of a CR LF
  } else if (IsLineEnd(b.First) && IsLineEnd(a.Last)) {
    // "a\n" and "\nb" have no blank line apart; joined, the second LF follows an end, which makes
    // 1.
    ++joined.BlankLines;
  }
  return joined;
}

// Valid only for the summary of a whole text, since it settles both edges. Text after the last end
// is one more line, and an end as the first unit closes a blank line. "\na" has 1 end and 0
// blanks, which gives 2 lines, 1 blank and 1 not blank.
TLineCounts LineCountsOf(const TLineSummary& text) {
  TLineCounts counts;
  counts.Lines = text.LineEnds + (text.Last == TUnitKind::ukOther ? 1 : 0);
  counts.BlankLines = text.BlankLines + (IsLineEnd(text.First) ? 1 : 0);
  counts.NotBlankLines = counts.Lines - counts.BlankLines;
  return counts;
}

// A kernel must be both compiled in and supported by the running processor, which is asked at run
// time.
bool IsLineKernelAvailable(TLineKernel kernel) {
  switch (kernel) {
    case TLineKernel::lkPortable: return true;
#if NOLVEX_X86_KERNELS
    case TLineKernel::lkSse2: return __builtin_cpu_supports("sse2");
    case TLineKernel::lkAvx2: return __builtin_cpu_supports("avx2");
#else
    case TLineKernel::lkSse2:
    case TLineKernel::lkAvx2: return false;
#endif
  }
  return false;
}

TLineKernel BestLineKernel() {
  // Chosen on the first call and kept; initialisation of a local static is thread-safe.
  static const TLineKernel best = IsLineKernelAvailable(TLineKernel::lkAvx2)   ? TLineKernel::lkAvx2
                                  : IsLineKernelAvailable(TLineKernel::lkSse2) ? TLineKernel::lkSse2
                                                                               : TLineKernel::lkPortable;
  return best;
}

// The kernel must be available on this machine: its table entry can be null, or its instructions
// unsupported.
TLineSummary ScanLineUnits(std::span<const unsigned char> bytes, TTextEncoding encoding, TLineKernel kernel) {
  // An odd last byte of UTF-16 is dropped by the division, 5 bytes being 2 units, so callers must
  // keep it themselves as FeedText does.
  const std::size_t units = bytes.size() / UnitSize(encoding);
  if (units == 0) return {};
  TLineSummary summary;
  summary.Units = static_cast<std::int64_t>(units);
  summary.First = KindOf(UnitAt(bytes.data(), 0, encoding));
  summary.Last = KindOf(UnitAt(bytes.data(), units - 1, encoding));
  TPairCounts pairs;
  // The first unit counts as an end but not as blank, because what precedes it is unknown here.
  // For "\n\n" that gives 2 ends and 1 blank; merging or LineCountsOf settles the other.
  pairs.LineEnds = IsLineEnd(summary.First) ? 1 : 0;
  // The enumerator values are the indexes, so the order of both enums must match the rows and
  // columns of PairScans.
  PairScans[static_cast<int>(kernel)][static_cast<int>(encoding)](bytes.data(), units, pairs);
  summary.LineEnds = pairs.LineEnds;
  summary.BlankLines = pairs.BlankLines;
  return summary;
}

TLineSummary ScanLineUnits(std::span<const unsigned char> bytes, TTextEncoding encoding) {
  return ScanLineUnits(bytes, encoding, BestLineKernel());
}

// ---- TLineTally -------------------------------------------------------------

TLineTally::TLineTally(TTextEncoding encoding) : inText_(true), encoding_(encoding) {}

void TLineTally::Feed(std::span<const unsigned char> bytes) { Feed(bytes, BestLineKernel()); }

// Bytes collect in head_ until it is full, because a mark may itself be split between calls. What
// is left of the piece then follows as text.
void TLineTally::Feed(std::span<const unsigned char> bytes, TLineKernel kernel) {
  if (!inText_) {
    const std::size_t take = std::min(sizeof head_ - headSize_, bytes.size());
    std::copy_n(bytes.begin(), take, head_ + headSize_);
    headSize_ += take;
    bytes = bytes.subspan(take);
    // Nothing is counted yet; if no more bytes come, Finish scans the partial head.
    if (headSize_ < sizeof head_) return;
    StartText(kernel);
  }
  FeedText(bytes, kernel);
}

// Call it after the last Feed. A second call returns the same summary, since the carry is cleared
// once it is counted.
TLineSummary TLineTally::Finish() {
  // Needed for a text shorter than head_, whose bytes have not been scanned so far.
  if (!inText_) StartText(BestLineKernel());
  if (hasCarry_) {
    // The lone last byte of a UTF-16 text decodes to one replacement character.
    summary_ = MergeLineSummaries(summary_, {1, 0, 0, TUnitKind::ukOther, TUnitKind::ukOther});
    hasCarry_ = false;
  }
  return summary_;
}

// Runs once, as inText_ then sends later pieces straight to FeedText. The mark is cut off so that
// it is not counted as text; a mark holding nothing else leaves a text of zero units.
void TLineTally::StartText(TLineKernel kernel) {
  const TTextFormat format = DetectTextFormat({head_, headSize_});
  encoding_ = format.Encoding;
  inText_ = true;
  FeedText(std::span<const unsigned char>(head_, headSize_).subspan(format.MarkSize), kernel);
}

// Scans one piece and keeps a UTF-16 unit whole across pieces. With little-endian 0A, then 00 0D
// 00, the first call only stores 0A; the second joins it with 00 to an LF, then scans 0D 00 as a
// CR.
void TLineTally::FeedText(std::span<const unsigned char> bytes, TLineKernel kernel) {
  // Returning here leaves a waiting carry alone and guards the use of front() below.
  if (bytes.empty()) return;
  if (encoding_ != TTextEncoding::teUtf8) {
    if (hasCarry_) {
      const unsigned char unit[2] = {carry_, bytes.front()};
      // The joined unit is merged before the rest, since merging depends on text order.
      summary_ = MergeLineSummaries(summary_, ScanLineUnits(unit, encoding_, kernel));
      hasCarry_ = false;
      bytes = bytes.subspan(1);
    }
    // Tested after the carry took its byte, because that changes whether the remaining size is
    // odd.
    if (bytes.size() % 2 != 0) {
      carry_ = bytes.back();
      hasCarry_ = true;
      bytes = bytes.first(bytes.size() - 1);
    }
  }
  // If only the carry's byte was left, the scan returns no units and the merge changes nothing.
  summary_ = MergeLineSummaries(summary_, ScanLineUnits(bytes, encoding_, kernel));
}

}  // namespace Nolvex
