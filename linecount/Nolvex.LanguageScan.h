// linecount/Nolvex.LanguageScan.h: the skip scan under the language classifier. It finds
// the next byte that can change the classifier's state (a line end, the first byte of a
// marker, an escape) and tells whether anything but white space stands before it, so that
// runs of plain code or comment text cost a few vector instructions per 32 bytes; a
// whole-line scan counts the lines that hold no such byte a block at a time.
// One function per instruction set (portable, SSE2, AVX2, NEON: Nolvex.LanguageScanBodies.h),
// picked like the line kernel's. On 1 GiB of concatenated system headers nolvex -l -s takes
// 0.41-0.43 s on one CPU of an AMD EPYC (2.5 GB/s); bench_languages has the per-kernel figures.
#pragma once
#include <cstddef>
#include <cstdint>

#include "linecount/Nolvex.LineKernel.h"

namespace Nolvex {

// A set of bytes at which the scan stops. A byte of 0x80 or above (the first byte of a
// marker past ASCII) adds them all: the vector bodies test their top bit alone (the scans
// for such sets, SkipScanFor(kernel, true)), and the classifier steps over such a byte
// that starts no marker as if it had passed it.
class TStopSet {
public:
  void Add(unsigned char byte);
  bool HasHigh() const { return top_; }
  bool Has(unsigned char byte) const { return stops_[byte]; }
  // first (a stop) matters only where second follows it, as the first byte of a two-byte
  // marker ("*/", R"): a kernel may then pass over it elsewhere. Kernels that ignore this
  // stop there anyway; the classifier steps over such a byte with no effect, so the
  // counts do not change. One pair per set; adding first again drops it.
  void AddPair(unsigned char first, unsigned char second);
  bool HasPair() const { return pairFirst_ != 0; }
  unsigned char PairFirst() const { return pairFirst_; }
  unsigned char PairSecond() const { return pairSecond_; }

  // For the kernels: the table holds every byte, Bytes() the ASCII ones.
  const bool* Table() const { return stops_; }
  const unsigned char* Bytes() const { return bytes_; }
  int Count() const { return count_; }
  // Nibble tables: a byte b is in the set when NibbleLow[b & 15] & NibbleHigh[b >> 4] != 0.
  const unsigned char* NibbleLow() const { return low_; }
  const unsigned char* NibbleHigh() const { return high_; }

private:
  bool stops_[256] = {};
  unsigned char bytes_[128] = {};
  int count_ = 0;
  alignas(16) unsigned char low_[16] = {};
  alignas(16) unsigned char high_[16] = {};
  unsigned char pairFirst_ = 0;
  unsigned char pairSecond_ = 0;
  bool top_ = false;
};

// White space for the classifier: space, tab, vertical tab, form feed.
inline bool IsClassifierSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The index of the first byte of data[0, size) in stops (size when there is none; a pair's
// first byte not followed by its second may be passed over); sets
// nonWhite when a byte before that index is not white space (it is never cleared).
using TSkipScan = std::size_t (*)(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite);

// The skip scan of a kernel; the kernel must be available (IsLineKernelAvailable). top:
// for a language some of whose stop sets hold the bytes from 0x80 on (TStopSet::HasHigh);
// either scan stops exactly at the set's bytes, but the other passes over those.
TSkipScan SkipScanFor(TLineKernel kernel, bool top = false);

// Whole lines from data[0], which starts a line: the lines ended by an LF that hold no
// byte of stops before it (LF must be one of them) are counted, text when they hold more
// than white space, blank when not. Returns the start of the first line that is not such
// a line or that data ends in.
//   "a\n\n  \nb/c\n" with "/" a stop: 1 text, 2 blank, returns 6 (the start of "b/c")
struct TWholeLines {
  std::int64_t Text = 0;
  std::int64_t Blank = 0;
};
using TWholeLineScan = std::size_t (*)(const unsigned char* data, std::size_t size, const TStopSet& stops,
                                       TSkipScan skip, TWholeLines& lines);

// The whole-line scan of a kernel: AVX2 handles every line end of a 32-byte block in the
// block; the others call skip (that kernel's skip scan) once per line.
TWholeLineScan WholeLineScanFor(TLineKernel kernel, bool top = false);

}  // namespace Nolvex
