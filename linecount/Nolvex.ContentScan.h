// linecount/Nolvex.ContentScan.h: the pair scan under detection by content
// (Nolvex.ContentRules.cpp), one body per instruction set: the portable one in
// Nolvex.ContentRules.cpp, AVX2 in Nolvex.ContentScan.Avx2.cpp; nothing else includes this.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Nolvex {

// Nibble tables of up to eight buckets of three-byte windows and the byte before them: the
// bytes a, b, c after p are a candidate of the buckets set in Lo[0][a & 15] & Hi[0][a >> 4]
// & Lo[1][b & 15] & ... & Lo[3][p & 15] & Hi[3][p >> 4] (each bucket a few windows, so a
// candidate is checked against the literals of its buckets; a two-byte literal's bucket
// takes any third byte; the byte before is the literal's own, or any before a literal's
// first bytes unless it stands at a line's start).
struct TWindowTables {
  alignas(16) std::uint8_t Lo[4][16] = {};
  alignas(16) std::uint8_t Hi[4][16] = {};
  // Lo and Hi four times over, for 64-byte vectors (each 16-byte lane looks up in its own
  // copy); filled by Widen once the tables are built, so that a scan loads them as they are.
  alignas(64) std::uint8_t WideLo[4][64] = {};
  alignas(64) std::uint8_t WideHi[4][64] = {};

  void Widen() {
    for (int k = 0; k < 4; ++k)
      for (int lane = 0; lane < 4; ++lane)
        for (int n = 0; n < 16; ++n) {
          WideLo[k][16 * lane + n] = Lo[k][n];
          WideHi[k][16 * lane + n] = Hi[k][n];
        }
  }

  std::uint8_t Buckets(unsigned char p, unsigned char a, unsigned char b, unsigned char c) const {
    return Lo[0][a & 15] & Hi[0][a >> 4] & Lo[1][b & 15] & Hi[1][b >> 4] & Lo[2][c & 15] & Hi[2][c >> 4] &
           Lo[3][p & 15] & Hi[3][p >> 4];
  }
  // At data[i] of size bytes (i + 1 < size); before the start the byte reads as LF (a line
  // starts there), past the end as NUL.
  std::uint8_t BucketsAt(const unsigned char* data, std::size_t size, std::size_t i) const {
    return Buckets(i > 0 ? data[i - 1] : '\n', data[i], data[i + 1], i + 2 < size ? data[i + 2] : 0);
  }
};
using TPairTables = TWindowTables;

// The first i >= from with i + 1 < size where the window at data[i] is a candidate of some
// bucket, or size when there is none. The vector scans read the byte before from: from >= 1.
using TPairScan = std::size_t (*)(const unsigned char* data, std::size_t size, std::size_t from,
                                  const TPairTables& tables);

std::size_t PortablePairScan(const unsigned char* data, std::size_t size, std::size_t from, const TPairTables& tables);
std::size_t Avx2PairScan(const unsigned char* data, std::size_t size, std::size_t from, const TPairTables& tables);
// Where the processor has AVX-512BW, the AVX2 kernel's scan runs with 64-byte vectors.
bool IsAvx512PairScanAvailable();
std::size_t Avx512PairScan(const unsigned char* data, std::size_t size, std::size_t from, const TPairTables& tables);

}  // namespace Nolvex
