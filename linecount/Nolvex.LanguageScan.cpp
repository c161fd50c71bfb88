/*
 * Builds the byte sets the language scans stop at, gives the scalar scans that work on every
 * build, and picks the scan for a kernel. Add fills several views of one set together, so a kernel
 * may read whichever suits it. The vector scans hand their tails to PortableSkipScan, and
 * LoopWholeLines drives any skip scan line by line.
 */
#include "linecount/Nolvex.LanguageScan.h"

#include "linecount/Nolvex.LanguageScanBodies.h"

namespace Nolvex {

void TStopSet::Add(unsigned char byte) {
  // The pair's first byte added again stops the scan on its own.
  if (byte == pairFirst_) pairFirst_ = pairSecond_ = 0;
  if (byte >= 0x80) {
    for (unsigned b = 0x80; b < 0x100; ++b) stops_[b] = true;
    top_ = true;
    return;
  }
  // A repeat must not reach bytes_: with each ASCII byte listed once, count_ cannot pass its 128
  // entries.
  if (stops_[byte]) return;
  stops_[byte] = true;
  bytes_[count_++] = byte;
  // For '*' (0x2A) bit 2 is set in low_[10] and high_[2], so the two entries share a bit only for
  // that byte.
  low_[byte & 15] |= static_cast<unsigned char>(1U << (byte >> 4));
  high_[byte >> 4] = static_cast<unsigned char>(1U << (byte >> 4));
}

void TStopSet::AddPair(unsigned char first, unsigned char second) {
  // Zero marks "no pair", and first must already be a stop, so Add comes before AddPair.
  if (first == 0 || first >= 0x80 || !stops_[first]) return;
  pairFirst_ = first;
  pairSecond_ = second;
}

std::size_t PortableSkipScan(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite) {
  const bool* table = stops.Table();
  bool seen = false;
  std::size_t i = 0;
  for (; i < size && !table[data[i]]; ++i) seen |= !IsClassifierSpace(data[i]);
  // Or-ed in, so text seen in a caller's earlier blocks still counts.
  nonWhite |= seen;
  return i;
}

std::size_t LoopWholeLines(const unsigned char* data, std::size_t size, const TStopSet& stops, TSkipScan skip,
                           TWholeLines& lines) {
  std::size_t start = 0;
  for (;;) {
    bool text = false;
    const std::size_t stop = start + skip(data + start, size - start, stops, text);
    // The size test comes first, as data[size] may not be read; an unfinished line stays uncounted
    // for the caller.
    if (stop == size || data[stop] != '\n') return start;
    ++(text ? lines.Text : lines.Blank);
    start = stop + 1;
  }
}

TWholeLineScan WholeLineScanFor(TLineKernel kernel, bool top) {
#if NOLVEX_X86_KERNELS
  if (kernel == TLineKernel::lkAvx2) return top ? Avx2WholeLines<true> : Avx2WholeLines<false>;
#else
  (void)kernel;
  (void)top;
#endif
  return LoopWholeLines;
}

TSkipScan SkipScanFor(TLineKernel kernel, bool top) {
  (void)top;  // the portable scan reads the whole table
  switch (kernel) {
#if NOLVEX_X86_KERNELS
    case TLineKernel::lkAvx2:
      return top ? Avx2SkipScan<true> : Avx2SkipScan<false>;
    case TLineKernel::lkSse2:
      return top ? Sse2SkipScan<true> : Sse2SkipScan<false>;
#else
    case TLineKernel::lkAvx2:
    case TLineKernel::lkSse2:
#endif
#if NOLVEX_NEON_KERNELS
    case TLineKernel::lkNeon:
      return top ? NeonSkipScan<true> : NeonSkipScan<false>;
#else
    case TLineKernel::lkNeon:
#endif
    case TLineKernel::lkPortable:
      break;
  }
  return PortableSkipScan;
}

}  // namespace Nolvex
