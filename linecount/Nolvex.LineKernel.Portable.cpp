/*
 * Hands the whole scan to CountPairs with no vector step, starting at unit 1 because ScanLineUnits
 * has already counted unit 0.
 */
#include "linecount/Nolvex.LineKernelBodies.h"

#include <cstddef>

namespace Nolvex {

namespace {

void PortableUtf8(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  CountPairs(TUtf8At{data}, 1, units, counts);
}
void PortableUtf16LE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  CountPairs(TUtf16LEAt{data}, 1, units, counts);
}
void PortableUtf16BE(const unsigned char* data, std::size_t units, TPairCounts& counts) {
  CountPairs(TUtf16BEAt{data}, 1, units, counts);
}

}  // namespace

// In TTextEncoding order, because ScanLineUnits indexes by the encoding's value.
const TPairScans PortablePairScans = {PortableUtf8, PortableUtf16LE, PortableUtf16BE};

}  // namespace Nolvex
