// The NEON body (AArch64, where Advanced SIMD is always present). Table lookups do the
// work, so that each byte is loaded once and a unit costs no compare chain:
//   1. a lookup turns each unit of a block of 16 into its class: other 0, LF 4, CR 8;
//   2. the class of the unit before is the same lanes shifted by one (EXT brings in the
//      last lane of the block before); before + class / 4 indexes two 16-entry tables;
//   3. they give 1 where the unit ends a line (CR, or LF not after CR) and where that line
//      is blank (the unit before is CR or LF), added into byte lane counters.
// UTF-16 loads de-interleave the low and high bytes of 16 units (a unit is CR or LF only
// when its high byte is 0). A lane gains at most 1 a block; the counters are widened into
// the totals before they can overflow.
#include "linecount/Nolvex.LineKernelBodies.h"

#include <arm_neon.h>

#include <algorithm>

namespace Nolvex {

namespace {

constexpr std::uint8_t ClassLf = 4;
constexpr std::uint8_t ClassCr = 8;

// By unit value (bytes from 16 on look up 0).
constexpr std::uint8_t ClassTable[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ClassLf, 0, 0, ClassCr, 0, 0};
// By class before + class / 4; rows: before other, LF, CR; columns: other, LF, CR, unused.
constexpr std::uint8_t EndTable[16] = {0, 1, 1, 0, /**/ 0, 1, 1, 0, /**/ 0, 0, 1, 0, /**/ 0, 0, 0, 0};
constexpr std::uint8_t BlankTable[16] = {0, 0, 0, 0, /**/ 0, 1, 1, 0, /**/ 0, 0, 1, 0, /**/ 0, 0, 0, 0};

// The units of one encoding as blocks of 16 classes; a step reads 64 bytes.
struct TUtf8Blocks {
  static constexpr std::size_t UnitSize = 1;
  static constexpr std::size_t BlocksPerStep = 4;
  static uint8x16_t Classes(uint8x16_t units, uint8x16_t classTable) { return vqtbl1q_u8(classTable, units); }
  static uint8x16_t Block(const unsigned char* p, uint8x16_t classTable) { return Classes(vld1q_u8(p), classTable); }
  template <class TCount>
  static void Step(const unsigned char* p, uint8x16_t classTable, TCount& count) {
    const uint8x16x4_t bytes = vld1q_u8_x4(p);
    count(Classes(bytes.val[0], classTable));
    count(Classes(bytes.val[1], classTable));
    count(Classes(bytes.val[2], classTable));
    count(Classes(bytes.val[3], classTable));
  }
};

// LowByte: which byte of a unit holds its low 8 bits (0 for LE, 1 for BE).
template <int LowByte>
struct TUtf16Blocks {
  static constexpr std::size_t UnitSize = 2;
  static constexpr std::size_t BlocksPerStep = 2;
  static uint8x16_t Classes(uint8x16x2_t bytes, uint8x16_t classTable) {
    return vandq_u8(vqtbl1q_u8(classTable, bytes.val[LowByte]), vceqzq_u8(bytes.val[1 - LowByte]));
  }
  static uint8x16_t Block(const unsigned char* p, uint8x16_t classTable) { return Classes(vld2q_u8(p), classTable); }
  template <class TCount>
  static void Step(const unsigned char* p, uint8x16_t classTable, TCount& count) {
    count(Classes(vld2q_u8(p), classTable));
    count(Classes(vld2q_u8(p + 32), classTable));
  }
};

template <class TBlocks, class TUnitAt>
void NeonScan(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  constexpr std::size_t blockUnits = 16;
  constexpr std::size_t stepUnits = blockUnits * TBlocks::BlocksPerStep;
  // Steps, then fewer than BlocksPerStep single blocks, keep a lane below 256.
  constexpr std::size_t maxSteps = (255 - (TBlocks::BlocksPerStep - 1)) / TBlocks::BlocksPerStep;
  std::size_t i = 1;
  if (units - i >= blockUnits) {
    const uint8x16_t classTable = vld1q_u8(ClassTable);
    const uint8x16_t endTable = vld1q_u8(EndTable);
    const uint8x16_t blankTable = vld1q_u8(BlankTable);
    const unsigned first = TUnitAt{data}(0);
    uint8x16_t before = vdupq_n_u8(first == CR ? ClassCr : first == LF ? ClassLf : 0);
    uint8x16_t laneEnds = vdupq_n_u8(0);
    uint8x16_t laneBlanks = vdupq_n_u8(0);
    auto count = [&](uint8x16_t classes) {
      const uint8x16_t pair = vsraq_n_u8(vextq_u8(before, classes, 15), classes, 2);
      laneEnds = vaddq_u8(laneEnds, vqtbl1q_u8(endTable, pair));
      laneBlanks = vaddq_u8(laneBlanks, vqtbl1q_u8(blankTable, pair));
      before = classes;
    };
    auto widen = [&] {
      counts.LineEnds += vaddlvq_u8(laneEnds);
      counts.BlankLines += vaddlvq_u8(laneBlanks);
      laneEnds = laneBlanks = vdupq_n_u8(0);
    };
    while (units - i >= stepUnits) {
      const std::size_t steps = std::min((units - i) / stepUnits, maxSteps);
      for (std::size_t s = 0; s < steps; ++s, i += stepUnits)
        TBlocks::Step(data + TBlocks::UnitSize * i, classTable, count);
      if (units - i >= stepUnits) widen();
    }
    for (; units - i >= blockUnits; i += blockUnits) count(TBlocks::Block(data + TBlocks::UnitSize * i, classTable));
    widen();
  }
  CountPairs(TUnitAt{data}, i, units, counts);
}

void NeonUtf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  NeonScan<TUtf8Blocks, TUtf8At>(data, units, counts);
}
void NeonUtf16LE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  NeonScan<TUtf16Blocks<0>, TUtf16LEAt>(data, units, counts);
}
void NeonUtf16BE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  NeonScan<TUtf16Blocks<1>, TUtf16BEAt>(data, units, counts);
}

}  // namespace

const TPairScans NeonPairScans = {NeonUtf8, NeonUtf16LE, NeonUtf16BE};

}  // namespace Nolvex
