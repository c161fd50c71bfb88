// linecount/Nolvex.LanguageScanBodies.h: the skip scans behind SkipScanFor, one source file
// per instruction set (Nolvex.LanguageScan.cpp holds the portable one and the choice,
// .Sse2.cpp, .Avx2.cpp and .Neon.cpp the vector ones); nothing else includes this. A vector
// body tests 16 or 32 bytes at once and leaves the tail to PortableSkipScan.
#pragma once
#include <cstddef>

#include "linecount/Nolvex.LanguageScan.h"

namespace Nolvex {

std::size_t PortableSkipScan(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite);
// Top: for a set that holds the bytes from 0x80 on (TStopSet::HasHigh), tested by their top
// bit; the ASCII instances stay as they were.
template <bool Top>
std::size_t Sse2SkipScan(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite);
template <bool Top>
std::size_t Avx2SkipScan(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite);
template <bool Top>
std::size_t NeonSkipScan(const unsigned char* data, std::size_t size, const TStopSet& stops, bool& nonWhite);

std::size_t LoopWholeLines(const unsigned char* data, std::size_t size, const TStopSet& stops, TSkipScan skip,
                           TWholeLines& lines);
template <bool Top>
std::size_t Avx2WholeLines(const unsigned char* data, std::size_t size, const TStopSet& stops, TSkipScan skip,
                           TWholeLines& lines);

}  // namespace Nolvex
