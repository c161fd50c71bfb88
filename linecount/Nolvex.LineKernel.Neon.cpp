// The NEON body (AArch64, where Advanced SIMD is always present). Unlike the x86 bodies it
// loads each byte once: the lanes of a block are classified (CR, line end) and "the unit
// before" is the classification shifted by one lane, the last lane of the block before
// coming in by EXT. 64 bytes per step, four blocks of 16 bytes from one load:
//   end = CR | (LF & ~before CR)        blank = end & before line end
// A lane of a narrow counter gains at most 4 per step; the counters are widened before
// they can overflow (63 steps of bytes, 16383 steps of 16-bit units).
#include "linecount/Nolvex.LineKernelBodies.h"

#include <arm_neon.h>

#include <algorithm>

namespace Nolvex {

namespace {

// The lane operations for one unit size, so that one loop serves UTF-8 and UTF-16.
struct TNeonBytes {
  using TLanes = uint8x16_t;
  static constexpr std::size_t LaneUnits = 16;
  static constexpr std::size_t MaxSteps = 63;  // 4 * 63 < 2^8
  static TLanes Dup(unsigned v) { return vdupq_n_u8(static_cast<std::uint8_t>(v)); }
  static TLanes Load(const unsigned char* p) { return vld1q_u8(p); }
  static uint8x16x4_t Load4(const unsigned char* p) { return vld1q_u8_x4(p); }
  static TLanes Lanes(uint8x16_t v) { return v; }
  static TLanes Eq(TLanes a, TLanes b) { return vceqq_u8(a, b); }
  static TLanes Or(TLanes a, TLanes b) { return vorrq_u8(a, b); }
  static TLanes AndNot(TLanes a, TLanes b) { return vbicq_u8(a, b); }
  static TLanes And(TLanes a, TLanes b) { return vandq_u8(a, b); }
  static TLanes Sub(TLanes a, TLanes b) { return vsubq_u8(a, b); }
  static TLanes Before(TLanes previous, TLanes current) { return vextq_u8(previous, current, 15); }
  static std::uint64_t Sum(TLanes a) { return vaddlvq_u8(a); }
};

struct TNeonWords {
  using TLanes = uint16x8_t;
  static constexpr std::size_t LaneUnits = 8;
  static constexpr std::size_t MaxSteps = 16383;  // 4 * 16383 < 2^16
  static TLanes Dup(unsigned v) { return vdupq_n_u16(static_cast<std::uint16_t>(v)); }
  static TLanes Load(const unsigned char* p) { return vreinterpretq_u16_u8(vld1q_u8(p)); }
  static uint8x16x4_t Load4(const unsigned char* p) { return vld1q_u8_x4(p); }
  static TLanes Lanes(uint8x16_t v) { return vreinterpretq_u16_u8(v); }
  static TLanes Eq(TLanes a, TLanes b) { return vceqq_u16(a, b); }
  static TLanes Or(TLanes a, TLanes b) { return vorrq_u16(a, b); }
  static TLanes AndNot(TLanes a, TLanes b) { return vbicq_u16(a, b); }
  static TLanes And(TLanes a, TLanes b) { return vandq_u16(a, b); }
  static TLanes Sub(TLanes a, TLanes b) { return vsubq_u16(a, b); }
  static TLanes Before(TLanes previous, TLanes current) { return vextq_u16(previous, current, 7); }
  static std::uint64_t Sum(TLanes a) { return vaddlvq_u16(a); }
};

// Counts block after block; keeps the classification of the last block for the next one.
template <class TOps>
struct TNeonCounter {
  using TLanes = typename TOps::TLanes;
  TLanes Cr, Lf;
  TLanes WasCr, WasEnd;  // of the block before; only the last lane is used
  TLanes LaneEnds = TOps::Dup(0);
  TLanes LaneBlanks = TOps::Dup(0);

  TNeonCounter(unsigned crUnit, unsigned lfUnit, unsigned before)
      : Cr(TOps::Dup(crUnit)), Lf(TOps::Dup(lfUnit)) {
    const TLanes unit = TOps::Dup(before);
    WasCr = TOps::Eq(unit, Cr);
    WasEnd = TOps::Or(WasCr, TOps::Eq(unit, Lf));
  }

  void Block(TLanes units) {
    const TLanes isCr = TOps::Eq(units, Cr);
    const TLanes isLf = TOps::Eq(units, Lf);
    const TLanes isEnd = TOps::Or(isCr, isLf);
    const TLanes end = TOps::Or(isCr, TOps::AndNot(isLf, TOps::Before(WasCr, isCr)));
    LaneEnds = TOps::Sub(LaneEnds, end);
    LaneBlanks = TOps::Sub(LaneBlanks, TOps::And(end, TOps::Before(WasEnd, isEnd)));
    WasCr = isCr;
    WasEnd = isEnd;
  }

  // Adds the lane counters to counts and starts them again.
  void Widen(TPairCounts& counts) {
    counts.LineEnds += static_cast<std::int64_t>(TOps::Sum(LaneEnds));
    counts.BlankLines += static_cast<std::int64_t>(TOps::Sum(LaneBlanks));
    LaneEnds = TOps::Dup(0);
    LaneBlanks = TOps::Dup(0);
  }
};

// crUnit and lfUnit as they appear in a lane (byte-swapped for UTF-16 BE).
template <class TOps, class TUnitAt>
void NeonScan(const unsigned char* data, std::size_t units, TPairCounts& counts, unsigned crUnit, unsigned lfUnit) {
  constexpr std::size_t unitSize = 16 / TOps::LaneUnits;
  constexpr std::size_t stepUnits = 4 * TOps::LaneUnits;
  std::size_t i = 1;
  if (units - i >= TOps::LaneUnits) {
    // The unit before the first block, read as the lanes hold it.
    unsigned before = data[0];
    if constexpr (unitSize == 2) before |= unsigned{data[1]} << 8;
    TNeonCounter<TOps> counter(crUnit, lfUnit, before);
    while (units - i >= stepUnits) {
      const std::size_t steps = std::min((units - i) / stepUnits, TOps::MaxSteps);
      for (std::size_t s = 0; s < steps; ++s, i += stepUnits) {
        const uint8x16x4_t block = TOps::Load4(data + unitSize * i);
        counter.Block(TOps::Lanes(block.val[0]));
        counter.Block(TOps::Lanes(block.val[1]));
        counter.Block(TOps::Lanes(block.val[2]));
        counter.Block(TOps::Lanes(block.val[3]));
      }
      counter.Widen(counts);
    }
    // Fewer than four blocks are left: no lane can overflow.
    for (; units - i >= TOps::LaneUnits; i += TOps::LaneUnits) counter.Block(TOps::Load(data + unitSize * i));
    counter.Widen(counts);
  }
  CountPairs(TUnitAt{data}, i, units, counts);
}

void NeonUtf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  NeonScan<TNeonBytes, TUtf8At>(data, units, counts, CR, LF);
}
void NeonUtf16LE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  NeonScan<TNeonWords, TUtf16LEAt>(data, units, counts, CR, LF);
}
void NeonUtf16BE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  // A big-endian unit loaded into a little-endian lane has its bytes swapped.
  NeonScan<TNeonWords, TUtf16BEAt>(data, units, counts, CR << 8, LF << 8);
}

}  // namespace

const TPairScans NeonPairScans = {NeonUtf8, NeonUtf16LE, NeonUtf16BE};

}  // namespace Nolvex
