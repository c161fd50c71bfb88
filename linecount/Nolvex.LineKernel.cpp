/*
 * Counts line ends and blank lines in a range of code units and joins the counts of neighbouring
 * ranges. ScanLineUnits classifies the range's first and last unit, then a kernel picked from a
 * table judges each later unit by the one before it. MergeLineSummaries uses those stored end
 * units to correct the sums at a seam. LinesOf and BlankLinesOf add what depends on the text's
 * real start and end, so they belong after the last merge, not on single ranges.
 */
#include "linecount/Nolvex.LineKernel.h"

#include <algorithm>
#include <initializer_list>

#include "linecount/Nolvex.LineKernelBodies.h"

namespace Nolvex {

namespace {

TUnitKind KindOf(unsigned unit) {
  return unit == CR ? TUnitKind::ukCR : unit == LF ? TUnitKind::ukLF : TUnitKind::ukOther;
}

bool IsLineEnd(TUnitKind kind) { return kind == TUnitKind::ukCR || kind == TUnitKind::ukLF; }

// By TLineKernel; nullptr where the processor family has no such kernel.
constexpr const TPairScans* PairScans[4] = {
    &PortablePairScans,
#if NOLVEX_X86_KERNELS
    &Sse2PairScans,
    &Avx2PairScans,
#else
    nullptr,
    nullptr,
#endif
#if NOLVEX_NEON_KERNELS
    &NeonPairScans,
#else
    nullptr,
#endif
};

unsigned UnitAt(const unsigned char* data, std::size_t i, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::teUtf16LE:
      return TUtf16LEAt{data}(i);
    case TTextEncoding::teUtf16BE:
      return TUtf16BEAt{data}(i);
    case TTextEncoding::teUtf8:
      break;
  }
  return data[i];
}

}  // namespace

TTextFormat DetectTextFormat(std::span<const unsigned char> head) {
  auto startsWith = [head](std::initializer_list<unsigned char> mark) {
    // The size test comes first, so a head shorter than a mark is not read past its end: a lone FF
    // gives UTF-8 with mark size 0.
    return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
  };
  if (startsWith({0xFF, 0xFE})) return {TTextEncoding::teUtf16LE, 2};
  if (startsWith({0xFE, 0xFF})) return {TTextEncoding::teUtf16BE, 2};
  if (startsWith({0xEF, 0xBB, 0xBF})) return {TTextEncoding::teUtf8, 3};
  return {TTextEncoding::teUtf8, 0};
}

std::size_t UnitSize(TTextEncoding encoding) { return encoding == TTextEncoding::teUtf8 ? 1 : 2; }

TLineSummary MergeLineSummaries(const TLineSummary& a, const TLineSummary& b) {
  // An empty range has ukNone at both ends; joining it normally would hide the real unit at the
  // next seam.
  if (a.Units == 0) return b;
  if (b.Units == 0) return a;
  TLineSummary joined{a.Units + b.Units, a.LineEnds + b.LineEnds, a.BlankLines + b.BlankLines, a.First, b.Last};
  // b's first unit was judged as if after an ordinary character.
  if (b.First == TUnitKind::ukLF && a.Last == TUnitKind::ukCR) {
    --joined.LineEnds;  // the LF of a CR LF
  } else if (IsLineEnd(b.First) && IsLineEnd(a.Last)) {
    ++joined.BlankLines;
  }
  return joined;
}

std::int64_t LinesOf(const TLineSummary& text) { return text.LineEnds + (text.Last == TUnitKind::ukOther ? 1 : 0); }

std::int64_t BlankLinesOf(const TLineSummary& text) { return text.BlankLines + (IsLineEnd(text.First) ? 1 : 0); }

// False wherever PairScans holds nullptr, so a kernel that passes this test has a scan to call.
bool IsLineKernelAvailable(TLineKernel kernel) {
  switch (kernel) {
    case TLineKernel::lkPortable:
      return true;
#if NOLVEX_X86_KERNELS
    case TLineKernel::lkSse2:
      return __builtin_cpu_supports("sse2");
    case TLineKernel::lkAvx2:
      return __builtin_cpu_supports("avx2");
#else
    case TLineKernel::lkSse2:
    case TLineKernel::lkAvx2:
      return false;
#endif
#if NOLVEX_NEON_KERNELS
    case TLineKernel::lkNeon:
      return true;
#else
    case TLineKernel::lkNeon:
      return false;
#endif
  }
  return false;
}

TLineKernel BestLineKernel() {
  static const TLineKernel best = IsLineKernelAvailable(TLineKernel::lkNeon)   ? TLineKernel::lkNeon
                                  : IsLineKernelAvailable(TLineKernel::lkAvx2) ? TLineKernel::lkAvx2
                                  : IsLineKernelAvailable(TLineKernel::lkSse2) ? TLineKernel::lkSse2
                                                                               : TLineKernel::lkPortable;
  return best;
}

TLineSummary ScanLineUnits(std::span<const unsigned char> bytes, TTextEncoding encoding, TLineKernel kernel) {
  const std::size_t units = bytes.size() / UnitSize(encoding);
  // Also keeps the first and last unit reads below within bytes; a single UTF-16 byte ends here.
  if (units == 0) return {};
  TLineSummary summary;
  summary.Units = static_cast<std::int64_t>(units);
  summary.First = KindOf(UnitAt(bytes.data(), 0, encoding));
  summary.Last = KindOf(UnitAt(bytes.data(), units - 1, encoding));
  TPairCounts pairs;
  // The scan starts at the second unit, so the first one's line end is entered here; its blank
  // line is left to the merge or BlankLinesOf.
  pairs.LineEnds = IsLineEnd(summary.First) ? 1 : 0;
  (*PairScans[static_cast<int>(kernel)])[static_cast<int>(encoding)](bytes.data(), units, pairs);
  summary.LineEnds = pairs.LineEnds;
  summary.BlankLines = pairs.BlankLines;
  return summary;
}

TLineSummary ScanLineUnits(std::span<const unsigned char> bytes, TTextEncoding encoding) {
  return ScanLineUnits(bytes, encoding, BestLineKernel());
}

}  // namespace Nolvex
