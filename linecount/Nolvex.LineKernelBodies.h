// linecount/Nolvex.LineKernelBodies.h: the scan loops behind ScanLineUnits, one source
// file per instruction set (Nolvex.LineKernel.Portable.cpp, .Sse2.cpp, .Avx2.cpp, .Neon.cpp), picked
// by Nolvex.LineKernel.cpp; nothing else includes this. A body counts the units 1..n-1 of
// a range, each judged with the unit before it; the caller handles unit 0.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace Nolvex {

inline constexpr unsigned CR = 13;
inline constexpr unsigned LF = 10;

// The counts contributed by the units 1..n-1 of a range, each judged with the unit before
// it: a unit ends a line when it is CR, or LF not after CR; the line is blank when the unit
// before it also was a line end.
struct TPairCounts {
  std::int64_t LineEnds = 0;
  std::int64_t BlankLines = 0;
};

struct TUtf8At {
  const unsigned char* Data;
  unsigned operator()(std::size_t i) const { return Data[i]; }
};
struct TUtf16LEAt {
  const unsigned char* Data;
  unsigned operator()(std::size_t i) const { return Data[2 * i] | unsigned{Data[2 * i + 1]} << 8; }
};
struct TUtf16BEAt {
  const unsigned char* Data;
  unsigned operator()(std::size_t i) const { return unsigned{Data[2 * i]} << 8 | Data[2 * i + 1]; }
};

// Units [from, to) with from >= 1; the portable kernel and the vector kernels' edges.
template <class TUnitAt>
void CountPairs(TUnitAt unitAt, std::size_t from, std::size_t to, TPairCounts& counts) {
  if (from >= to) return;
  const unsigned before = unitAt(from - 1);
  bool wasCr = before == CR;
  bool wasEnd = wasCr || before == LF;
  std::int64_t ends = 0;
  std::int64_t blanks = 0;
  for (std::size_t i = from; i < to; ++i) {
    const unsigned unit = unitAt(i);
    const bool isCr = unit == CR;
    const bool isLf = unit == LF;
    const bool isEnd = isCr || (isLf && !wasCr);
    ends += isEnd;
    blanks += isEnd && wasEnd;
    wasCr = isCr;
    wasEnd = isCr || isLf;
  }
  counts.LineEnds += ends;
  counts.BlankLines += blanks;
}

using TPairScan = void (*)(const unsigned char* data, std::size_t units, TPairCounts& counts);
// One body per encoding, in TTextEncoding order (UTF-8, UTF-16 LE, UTF-16 BE).
using TPairScans = std::array<TPairScan, 3>;

extern const TPairScans PortablePairScans;

// The vector kernels compare a block of units and the same block shifted back by one unit
// (a second, overlapping load), which gives "this unit" and "the unit before" side by side:
//   end   = CR | (LF & ~before CR)        blank = end & (before CR | before LF)
// Lanes of all ones are subtracted into narrow lane counters, which are widened before
// they can overflow (255 blocks of bytes, 16384 blocks of 16-bit units).
// Built on x86 processors only (NOLVEX_X86_KERNELS); the caller checks the CPU first.
extern const TPairScans Sse2PairScans;
extern const TPairScans Avx2PairScans;
// Built on 64-bit ARM only (NOLVEX_NEON_KERNELS), where Advanced SIMD is always present.
// Table lookups classify each unit once; the unit before is the classes shifted by a lane.
extern const TPairScans NeonPairScans;

}  // namespace Nolvex
