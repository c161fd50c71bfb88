// linecount/Nolvex.ContentScan.h: the pair scan under detection by content
// (Nolvex.ContentRules.cpp), one body per instruction set: the portable one in
// Nolvex.ContentRules.cpp, AVX2 in Nolvex.ContentScan.Avx2.cpp; nothing else includes this.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Nolvex {

// Nibble tables of up to eight buckets of byte pairs: the pair (a, b) is a candidate of the
// buckets set in Lo1[a & 15] & Hi1[a >> 4] & Lo2[b & 15] & Hi2[b >> 4] (each bucket a few
// pairs, so a candidate is checked against the literals of its buckets).
struct TPairTables {
  alignas(16) std::uint8_t Lo1[16] = {};
  alignas(16) std::uint8_t Hi1[16] = {};
  alignas(16) std::uint8_t Lo2[16] = {};
  alignas(16) std::uint8_t Hi2[16] = {};

  std::uint8_t Buckets(const unsigned char* at) const {
    return Lo1[at[0] & 15] & Hi1[at[0] >> 4] & Lo2[at[1] & 15] & Hi2[at[1] >> 4];
  }
};

// The first i >= from with i + 1 < size where data[i], data[i + 1] is a candidate of some
// bucket, or size when there is none.
using TPairScan = std::size_t (*)(const unsigned char* data, std::size_t size, std::size_t from,
                                  const TPairTables& tables);

std::size_t PortablePairScan(const unsigned char* data, std::size_t size, std::size_t from, const TPairTables& tables);
std::size_t Avx2PairScan(const unsigned char* data, std::size_t size, std::size_t from, const TPairTables& tables);

}  // namespace Nolvex
