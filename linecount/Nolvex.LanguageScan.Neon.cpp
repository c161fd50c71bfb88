#include "linecount/Nolvex.LanguageScanBodies.h"

#include <arm_neon.h>

#include <bit>
#include <cstdint>

namespace Nolvex {

namespace {

// NEON has no byte mask move: narrowing each 16-bit lane by 4 bits gives 4 bits a byte
// (all set for a lane of all ones), in byte order.
std::uint64_t NibbleMask(uint8x16_t lanes) {
  return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(lanes), 4)), 0);
}

// Set membership by the nibble tables of TStopSet, as in the AVX2 body (Top: and the bytes
// from 0x80 on, by their top bit); white space as in the SSE2 body (" " or 9..13).
}  // namespace

template <bool Top>
std::size_t NeonSkipScan(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite) {
  const uint8x16_t low = vld1q_u8(stops.NibbleLow());
  const uint8x16_t high = vld1q_u8(stops.NibbleHigh());
  const uint8x16_t nibble = vdupq_n_u8(0x0F);
  const uint8x16_t space = vdupq_n_u8(' ');
  const uint8x16_t nine = vdupq_n_u8(9);
  const uint8x16_t four = vdupq_n_u8(4);
  // Top: the bytes from 0x80 on where this set holds them (a language's other sets may not).
  const uint8x16_t top = vdupq_n_u8(Top && stops.HasHigh() ? 0x80 : 0);
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const uint8x16_t v = vld1q_u8(data + i);
    uint8x16_t hit = vandq_u8(vqtbl1q_u8(low, vandq_u8(v, nibble)), vqtbl1q_u8(high, vshrq_n_u8(v, 4)));
    if constexpr (Top) hit = vorrq_u8(hit, vandq_u8(v, top));
    const std::uint64_t stopBits = NibbleMask(vtstq_u8(hit, hit));
    std::uint64_t textBits = 0;
    if (!nonWhite) textBits = ~NibbleMask(vorrq_u8(vceqq_u8(v, space), vcleq_u8(vsubq_u8(v, nine), four)));
    if (stopBits != 0) {
      const unsigned first = static_cast<unsigned>(std::countr_zero(stopBits));  // 4 bits a byte
      if ((textBits & ((std::uint64_t{1} << first) - 1)) != 0) nonWhite = true;
      return i + first / 4;
    }
    if (textBits != 0) nonWhite = true;
  }
  return i + PortableSkipScan(data + i, size - i, stops, nonWhite);
}

template std::size_t NeonSkipScan<false>(const unsigned char*, std::size_t, const TStopSet&, bool&);
template std::size_t NeonSkipScan<true>(const unsigned char*, std::size_t, const TStopSet&, bool&);

}  // namespace Nolvex
