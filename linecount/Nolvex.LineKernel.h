// linecount/Nolvex.LineKernel.h: the counting core under CountLines. Turns the bytes of a text
// into line counts without building lines: the encoding comes from the byte-order mark,
// CR, LF and CR LF each end one line, a line of length 0 is blank.
//   ""            0 lines            "abc"          1 line,  0 blank
//   "a" CR LF CR  2 lines, 1 blank   LF CR          2 lines, 2 blank
//   FF FE 'a' 00 0D 00 0A 00 'b' 00 (UTF-16 LE)     2 lines, 0 blank
// Counting works on independent ranges: a range's summary assumes an ordinary character
// before it, and MergeLineSummaries corrects the counts where two ranges meet, so the file
// can be cut at any code-unit boundary (buffers, threads) with exactly the same result.
// The scan uses vector compares (AVX2 when the CPU has it, else SSE2; NEON on 64-bit ARM;
// portable code on other processors); no work is done per line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace Nolvex {

// How the text after the byte-order mark is decoded; UTF-16 is counted by code units.
enum class TTextEncoding { teUtf8, teUtf16LE, teUtf16BE };

// The decoding chosen by a text's first bytes and the size of its mark.
//   FF FE -> UTF-16 LE, 2     FE FF -> UTF-16 BE, 2     EF BB BF -> UTF-8, 3     else UTF-8, 0
struct TTextFormat {
  TTextEncoding Encoding = TTextEncoding::teUtf8;
  std::size_t MarkSize = 0;
};

// Needs the first three bytes of the text, or all of it when it is shorter.
TTextFormat DetectTextFormat(std::span<const unsigned char> head);

// Bytes per code unit: 1 for UTF-8, 2 for UTF-16.
std::size_t UnitSize(TTextEncoding encoding);

// What a code unit is for the line split. ukNone stands for "no unit" (an empty range).
enum class TUnitKind : std::uint8_t { ukNone, ukOther, ukCR, ukLF };

// The counts of one range of code units, as if an ordinary character stood before it.
struct TLineSummary {
  std::int64_t Units = 0;       // code units in the range
  std::int64_t LineEnds = 0;    // CR, LF and CR LF, one line end each
  std::int64_t BlankLines = 0;  // line ends that close a line of length 0
  TUnitKind First = TUnitKind::ukNone;
  TUnitKind Last = TUnitKind::ukNone;
};

// The summary of range a followed directly by range b. Associative, with the empty
// summary as identity: only the units at the seam are looked at again.
TLineSummary MergeLineSummaries(const TLineSummary& a, const TLineSummary& b);

// The lines of a whole text from the summary of all its units: a last line without a line
// end still counts. (Not blank lines are the lines less the blank ones.)
std::int64_t LinesOf(const TLineSummary& text);
// The blank lines of a whole text: the text's start acts as a line end before the first unit.
std::int64_t BlankLinesOf(const TLineSummary& text);

// The ways to scan; lkAvx2 and lkSse2 exist only on x86 processors, lkNeon only on 64-bit ARM.
enum class TLineKernel { lkPortable, lkSse2, lkAvx2, lkNeon };

// True when this processor can run the kernel.
bool IsLineKernelAvailable(TLineKernel kernel);
// The fastest available kernel, chosen once at the first call.
TLineKernel BestLineKernel();

// Summary of whole code units of encoding in bytes (a trailing odd byte of UTF-16 is
// ignored here; TLineTally in Nolvex.LineTally.h counts it). The kernel must be available.
TLineSummary ScanLineUnits(std::span<const unsigned char> bytes, TTextEncoding encoding, TLineKernel kernel);
// The same with BestLineKernel().
TLineSummary ScanLineUnits(std::span<const unsigned char> bytes, TTextEncoding encoding);

}  // namespace Nolvex
