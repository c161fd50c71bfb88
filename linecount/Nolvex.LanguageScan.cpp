#include "linecount/Nolvex.LanguageScan.h"

#include "linecount/Nolvex.LanguageScanBodies.h"

namespace Nolvex {

void TStopSet::Add(unsigned char byte) {
  // The pair's first byte added again stops the scan on its own.
  if (byte == pairFirst_) pairFirst_ = pairSecond_ = 0;
  if (byte >= 0x80 || stops_[byte]) return;
  stops_[byte] = true;
  bytes_[count_++] = byte;
  low_[byte & 15] |= static_cast<unsigned char>(1U << (byte >> 4));
  high_[byte >> 4] = static_cast<unsigned char>(1U << (byte >> 4));
}

void TStopSet::AddPair(unsigned char first, unsigned char second) {
  if (first == 0 || !stops_[first]) return;
  pairFirst_ = first;
  pairSecond_ = second;
}

std::size_t PortableSkipScan(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite) {
  const bool* table = stops.Table();
  bool seen = false;
  std::size_t i = 0;
  for (; i < size && !table[data[i]]; ++i) seen |= !IsClassifierSpace(data[i]);
  nonWhite |= seen;
  return i;
}

std::size_t LoopWholeLines(const unsigned char* data, std::size_t size, const TStopSet& stops, TSkipScan skip,
                           TWholeLines& lines) {
  std::size_t start = 0;
  for (;;) {
    bool text = false;
    const std::size_t stop = start + skip(data + start, size - start, stops, text);
    if (stop == size || data[stop] != '\n') return start;
    ++(text ? lines.Text : lines.Blank);
    start = stop + 1;
  }
}

TWholeLineScan WholeLineScanFor(TLineKernel kernel) {
#if NOLVEX_X86_KERNELS
  if (kernel == TLineKernel::lkAvx2) return Avx2WholeLines;
#else
  (void)kernel;
#endif
  return LoopWholeLines;
}

TSkipScan SkipScanFor(TLineKernel kernel) {
  switch (kernel) {
#if NOLVEX_X86_KERNELS
    case TLineKernel::lkAvx2:
      return Avx2SkipScan;
    case TLineKernel::lkSse2:
      return Sse2SkipScan;
#else
    case TLineKernel::lkAvx2:
    case TLineKernel::lkSse2:
#endif
#if NOLVEX_NEON_KERNELS
    case TLineKernel::lkNeon:
      return NeonSkipScan;
#else
    case TLineKernel::lkNeon:
#endif
    case TLineKernel::lkPortable:
      break;
  }
  return PortableSkipScan;
}

}  // namespace Nolvex
