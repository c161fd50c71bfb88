// Tests of linecount/ (the counter, the tally and the kernels): a table of contents with
// their counts, generated contents against a one-shot decode-and-split reference (every
// kernel, every split point, range merging, threads, tiny buffers, short reads), the
// errors with their exact messages, and counts past 32 bits.
#include "linecount/Nolvex.LineCounter.h"
#include "linecount/Nolvex.LanguageClassifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.LineTally.h"
#include "platform/Platform.h"
#include "tests/support/FileSystemDouble.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempTree.h"
#include "tests/support/ThreadStarterDouble.h"
#include "util/Brix.WorkerCaps.h"

namespace {

using namespace Nolvex;
using namespace std::string_literals;
using TestSupport::TMemoryFile;

// The span only looks at the caller's characters, so the text must outlive it. The cast is needed
// because the kernels and the tally take unsigned bytes.
std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Tests compare these texts instead of three numbers one by one, so a single failed check prints
// the whole result. Size is not part of the text; tests that care about it check it on its own.
std::string Show(std::int64_t lines, std::int64_t blank, std::int64_t notBlank) {
  return std::to_string(lines) + " lines, " + std::to_string(blank) + " blank, " + std::to_string(notBlank) +
         " not blank";
}
std::string Show(const TFileStats& s) { return Show(s.Lines, s.BlankLines, s.NotBlankLines); }
// First and Last are printed along with the counts, so two summaries that agree in their counts
// but differ at an edge still compare unequal. The edges decide whether a CR and an LF on either
// side of a cut are one line end.
std::string Show(const TLineSummary& s) {
  return std::to_string(s.Units) + " units, " + std::to_string(s.LineEnds) + " ends, " +
         std::to_string(s.BlankLines) + " blank, first " + std::to_string(static_cast<int>(s.First)) + ", last " +
         std::to_string(static_cast<int>(s.Last));
}

// Gives the content in a form that is readable in a trace even with NULs and broken UTF-8: "\r\n"
// becomes "0D 0A ". Only the first 48 bytes are shown, as the generated contents can be thousands
// of bytes long.
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 48); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    text += digits[b >> 4];
    text += digits[b & 15];
    text += ' ';
  }
  if (bytes.size() > 48) text += "... (" + std::to_string(bytes.size()) + " bytes)";
  return text;
}

// ---- The reference: decode the whole text, then split it as the rules are written ----

TFileStats ReferenceCounts(std::string_view bytes) {
  // One element stands for one character or code unit, with the mark already removed. Holding the
  // whole text at once keeps this reference free of any state carried between buffers, which is
  // the part of the real counter most in need of checking.
  std::vector<char32_t> text;
  // Plain char may be signed. Without the cast, 0xFF would turn negative, pass the "< 0x80" test
  // below and spoil the UTF-16 shifts.
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  // Just one mark is removed. In EF BB BF FF FE the first three bytes go and FF FE stays as
  // content, which gives one line that is not blank.
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
    const bool bigEndian = byteAt(0) == 0xFE;
    std::size_t i = 2;
    // The bound i + 1 stops before a half unit. For FF FE 61 00 0A the loop takes the unit at 2
    // and ends with i at 4, so the 0A is left over and becomes a replacement character, not an LF.
    for (; i + 1 < bytes.size(); i += 2)
      text.push_back(bigEndian ? byteAt(i) << 8 | byteAt(i + 1) : byteAt(i + 1) << 8 | byteAt(i));
    if (i < bytes.size()) text.push_back(0xFFFD);  // the lone last byte
  } else {
    // CR and LF never occur inside a UTF-8 sequence, so standing every other byte for a
    // character of its own changes no line end and no line length between 0 and 1.
    for (std::size_t i = startsWith("\xEF\xBB\xBF") ? 3 : 0; i < bytes.size(); ++i)
      text.push_back(byteAt(i) < 0x80 ? byteAt(i) : 0xFFFD);
  }
  std::vector<std::size_t> lengths;
  // Each round takes one line and its end. For CR CR LF the first round finds length 0 and takes
  // the lone CR; the second finds length 0 and takes CR LF together: two lines, both blank.
  // Nothing is added after a final line end, so "a\n" is one line.
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != U'\r' && text[pos] != U'\n') ++pos;
    lengths.push_back(pos - start);
    // The order of these two steps makes CR LF one line end and LF CR two: after a CR a following
    // LF is still taken, but after an LF the round is over.
    if (pos < text.size() && text[pos] == U'\r') ++pos;
    if (pos < text.size() && text[pos] == U'\n') ++pos;
  }
  TFileStats counts;
  counts.Lines = static_cast<std::int64_t>(lengths.size());
  // Blank means a length of exactly 0. A line with only a tab or spaces has a length above 0 and
  // counts as not blank.
  counts.BlankLines = std::count(lengths.begin(), lengths.end(), 0);
  counts.NotBlankLines = counts.Lines - counts.BlankLines;
  return counts;
}

// ---- Doubles ----------------------------------------------------------------

// A file of size bytes that repeat pattern, produced while it is read.
class TPatternFile final : public Platform::TReadFile {
public:
  TPatternFile(std::string pattern, std::int64_t size) : pattern_(std::move(pattern)), size_(size) {}
  // Counting is expected to go through ReadAt for this file. A call to Read reports failure, so it
  // would show up as an error and not as a wrong count.
  std::int64_t Read(void*, std::size_t, std::string& reason) override {
    reason = "not used";
    return -1;
  }
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string&) override {
    // The inner max turns an offset past the end into 0 bytes, which is the end of the file, and
    // the outer min shortens the last read: with 10 bytes in the file, a read of 4 at offset 8
    // gives 2.
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(size, std::max<std::int64_t>(size_ - offset, 0)));
    auto* out = static_cast<char*>(buffer);
    // Filling with memset keeps the test of more than 2 GiB quick; the general loop below does a
    // division for every byte.
    if (pattern_.size() == 1) return std::memset(out, pattern_[0], n), static_cast<std::int64_t>(n);
    // Each byte depends on its offset alone and nothing in the object changes, so the content is
    // the same however the reads are cut, and several threads can read at the same time.
    for (std::size_t i = 0; i < n; ++i) out[i] = pattern_[static_cast<std::size_t>(offset + i) % pattern_.size()];
    return static_cast<std::int64_t>(n);
  }
  std::int64_t Size() override { return size_; }

private:
  std::string pattern_;
  std::int64_t size_;
};

// maxChunk caps what a single read returns, so a small value forces short reads even where the
// buffer has room. The default puts no cap on them.
TFileStats CountContent(const std::string& content, const TCountOptions& options,
                        std::size_t maxChunk = std::numeric_limits<std::size_t>::max()) {
  TMemoryFile file(content);
  file.MaxChunk(maxChunk);
  TFileStats stats;
  CountOpenFile(file, "memory.txt", stats, options);
  return stats;
}

// Both buffer sizes get the same value, so a test that names one size has it in force whether the
// count runs on one thread or is split.
TCountOptions Options(unsigned threads, std::size_t bufferSize) {
  TCountOptions options;
  options.Threads = threads;
  options.BufferSize = bufferSize;
  options.SplitBufferSize = bufferSize;
  options.MinSplitSize = 0;  // split even the smallest content
  return options;
}

// Kernels that this machine cannot run are left out, so the same tests run on every platform and
// exercise what the CPU offers.
std::vector<TLineKernel> AvailableKernels() {
  std::vector<TLineKernel> kernels;
  for (auto kernel : {TLineKernel::lkPortable, TLineKernel::lkSse2, TLineKernel::lkAvx2, TLineKernel::lkNeon})
    if (IsLineKernelAvailable(kernel)) kernels.push_back(kernel);
  return kernels;
}

// The counts of a whole text from its summary, as the file counter gives them.
TFileStats CountsOf(const TLineSummary& text) {
  // Size keeps its default here because a summary knows nothing of the file. Compare such results
  // through Show, which leaves Size out.
  TFileStats counts;
  counts.Lines = LinesOf(text);
  counts.BlankLines = BlankLinesOf(text);
  counts.NotBlankLines = counts.Lines - counts.BlankLines;
  return counts;
}

// One tally is fed all the pieces, so a mark, a CR LF or a code unit cut between two pieces must
// be joined again by the tally. A pieceSize above the content's length feeds it whole; 0 would
// never advance through a text that is not empty. Empty content is never fed at all, and Finish
// must then still give zeros.
TFileStats TallyCounts(std::string_view content, TLineKernel kernel, std::size_t pieceSize) {
  TLineTally tally;
  for (std::size_t pos = 0; pos < content.size(); pos += pieceSize) tally.Feed(Bytes(content.substr(pos, pieceSize)), kernel);
  return CountsOf(tally.Finish());
}

// ---- The table --------------------------------------------------------------

struct TCountCase {
  const char* Name;
  // A std::string and not a const char*, because many rows hold NUL bytes. Such a row needs the
  // "s" suffix on its literal, or the content would end at the first NUL.
  std::string Content;
  std::int64_t Lines, Blank, NotBlank;
};

// A literal is split after a hex escape when the next character is a hex digit, since "\xFEa"
// would be read as one escape. The pair of rows with and without a mark shows what the mark
// decides: as UTF-16 the units are a, CR, LF, b, two lines; as plain bytes the NUL between CR and
// LF keeps them apart, which makes three.
const TCountCase CountCases[] = {
    {"empty", "", 0, 0, 0},
    {"no line end", "abc", 1, 0, 1},
    {"CR LF CR LF", "abc\r\n\r\n", 2, 1, 1},
    {"LF CR", "\n\r", 2, 2, 0},
    {"CR CR LF", "\r\r\n", 2, 2, 0},
    {"lone CR", "\r", 1, 1, 0},
    {"lone LF", "\n", 1, 1, 0},
    {"lone CR LF", "\r\n", 1, 1, 0},
    {"last line ended", "a\n", 1, 0, 1},
    {"CR between lines", "a\rb", 2, 0, 2},
    {"CR CR between lines", "a\r\rb", 3, 1, 2},
    {"blank lines before text", "\n\n\nx", 4, 3, 1},
    {"tab only", "\t", 1, 0, 1},
    {"spaces and LF", "  \n", 1, 0, 1},
    {"other controls end no line", "a\fb\vc\0d\x1C\x1D\x1E\x85"s, 1, 0, 1},
    {"NUL lines", "\0\n\0"s, 2, 0, 2},
    {"Unicode line separator", "a\xE2\x80\xA8" "b", 1, 0, 1},
    {"invalid UTF-8 before LF", "\xE2\n\xC3", 2, 0, 2},
    {"UTF-8 mark and x", "\xEF\xBB\xBFx", 1, 0, 1},
    {"UTF-8 mark only", "\xEF\xBB\xBF", 0, 0, 0},
    {"UTF-8 mark then LF", "\xEF\xBB\xBF\n", 1, 1, 0},
    {"UTF-8 mark not at start", "x\xEF\xBB\xBF", 1, 0, 1},
    {"half a UTF-8 mark", "\xEF\xBB", 1, 0, 1},
    {"UTF-8 mark before a UTF-16 mark", "\xEF\xBB\xBF\xFF\xFE", 1, 0, 1},
    {"lone FF", "\xFF", 1, 0, 1},
    {"UTF-16 LE mark only", "\xFF\xFE", 0, 0, 0},
    {"UTF-16 BE mark only", "\xFE\xFF", 0, 0, 0},
    {"UTF-16 LE a CR LF b", "\xFF\xFE" "a\0\r\0\n\0b\0"s, 2, 0, 2},
    {"same text without a mark", "a\0\r\0\n\0b\0"s, 3, 0, 3},
    {"UTF-16 BE a CR LF b", "\xFE\xFF\0a\0\r\0\n\0b"s, 2, 0, 2},
    {"UTF-16 BE LF CR", "\xFE\xFF\0\n\0\r"s, 2, 2, 0},
    {"UTF-16 LE units U+0D00 U+0A00", "\xFF\xFE\0\r\0\n"s, 1, 0, 1},
    {"UTF-16 BE units U+0D00 U+0A00", "\xFE\xFF\r\0\n\0"s, 1, 0, 1},
    {"UTF-16 LE unit U+0A0D", "\xFF\xFE\r\n"s, 1, 0, 1},
    {"UTF-16 LE second mark is content", "\xFF\xFE\xFF\xFE", 1, 0, 1},
    {"UTF-16 LE NUL unit", "\xFF\xFE\0\0"s, 1, 0, 1},
    {"UTF-16 odd: lone byte", "\xFF\xFE" "A", 1, 0, 1},
    {"UTF-16 odd: lone byte after a line end", "\xFF\xFE" "a\0\n\0x"s, 2, 0, 2},
    {"UTF-16 odd: lone byte after LF", "\xFF\xFE\n\0A"s, 2, 1, 1},
    {"UTF-16 odd: lone LF byte is no LF", "\xFF\xFE\n\0\n"s, 2, 1, 1},
    {"UTF-16 odd: lone byte after CR", "\xFE\xFF\0\r\n"s, 2, 1, 1},
    {"UTF-16 odd: mark and a byte", "\xFE\xFF\0"s, 1, 0, 1},
};

TEST(TLineCounterTest, CountsTable) {
  for (const auto& c : CountCases) {
    SCOPED_TRACE(std::string(c.Name) + ": " + Hex(c.Content));
    const std::string expected = Show(c.Lines, c.Blank, c.NotBlank);
    // The reference is held against the handwritten numbers first, and a mismatch ends the test.
    // The generated tests take their expected counts from the reference, so they prove nothing if
    // it is wrong.
    ASSERT_EQ(Show(ReferenceCounts(c.Content)), expected) << "the reference disagrees with the table";
    for (auto kernel : AvailableKernels()) {
      SCOPED_TRACE("kernel " + std::to_string(static_cast<int>(kernel)));
      // The content goes in once as a single piece and once byte by byte, where every mark, CR LF
      // and UTF-16 unit falls across pieces.
      EXPECT_EQ(Show(TallyCounts(c.Content, kernel, c.Content.size() + 1)), expected);
      EXPECT_EQ(Show(TallyCounts(c.Content, kernel, 1)), expected);
    }
    // The tiny sizes ask for buffers that end inside marks, CR LF pairs and UTF-16 units; the
    // default size takes each of these short contents in one buffer.
    for (std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, DefaultCountBufferSize}) {
      for (unsigned threads : {1U, 3U}) {
        SCOPED_TRACE("buffer " + std::to_string(bufferSize) + ", threads " + std::to_string(threads));
        const TFileStats stats = CountContent(c.Content, Options(threads, bufferSize));
        EXPECT_EQ(Show(stats), expected);
        // Size counts the bytes of the file with its mark, so a file of just a UTF-8 mark has size
        // 3 and no lines.
        EXPECT_EQ(stats.Size, static_cast<std::int64_t>(c.Content.size()));
      }
    }
  }
}

// ---- Generated contents against the reference -------------------------------

std::string Generate(std::mt19937_64& rng, std::size_t length) {
  // The empty mark stands twice on purpose, so two contents in five have no mark.
  static const std::string marks[] = {"", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  // Units that matter to the split, in both byte orders, and ordinary ones.
  static const std::string units16[] = {"\r\0"s, "\n\0"s, "\0\r"s, "\0\n"s, "\r\n"s, "\n\r"s, "a\0"s, "\0\0"s};
  // The order matters: the code below picks the first three entries as line ends and the other
  // seven as ordinary bytes. In the same way the first six entries of units16 are its line end
  // group and the last two its ordinary one. A new entry needs the numbers there changed too.
  static const std::string bytes8[] = {"\r", "\n", "\r\n", "\0"s, "a", " ", "\xFF", "\xFE", "\xEF", "\xBB"};
  std::string content = marks[rng() % std::size(marks)];
  // Chosen apart from the mark, so UTF-16 units also turn up in unmarked text and single bytes
  // after a UTF-16 mark, where the pairs fall out of step.
  const bool byUnits = rng() % 2 == 0;
  // The weight is out of 8: at 1 about one pick in eight is from the line end group, and at 8
  // every pick is.
  const unsigned lineEndWeight = 1 + rng() % 8;  // from sparse to dense line ends
  while (content.size() < length) {
    const bool lineEnd = rng() % 8 < lineEndWeight;
    if (byUnits)
      content += units16[lineEnd ? rng() % 6 : 6 + rng() % 2];
    else
      content += bytes8[lineEnd ? rng() % 3 : 3 + rng() % 7];
  }
  if (rng() % 4 == 0) content += 'z';  // an odd length for UTF-16
  return content;
}

// Every kernel, every cut into two pieces near the edges (BOM, CR LF and code units split
// between buffers), pieces of random small sizes.
void CheckTally(const std::string& content, const std::string& expected, std::mt19937_64& rng) {
  for (auto kernel : AvailableKernels()) {
    SCOPED_TRACE("kernel " + std::to_string(static_cast<int>(kernel)));
    ASSERT_EQ(Show(TallyCounts(content, kernel, content.size() + 1)), expected);
    // The cuts at 0 and at the full length feed an empty piece before or after the text, which
    // must change nothing.
    for (std::size_t cut = 0; cut <= content.size(); ++cut) {
      // All cuts within 80 bytes of either end are tried and about one in sixteen between them:
      // for 1000 bytes, cuts 81 to 919 are sampled. Each cut counts the whole content again, so
      // trying them all on the long contents would take too much time.
      if (cut > 80 && cut + 80 < content.size() && rng() % 16 != 0) continue;
      TLineTally tally;
      tally.Feed(Bytes(std::string_view(content).substr(0, cut)), kernel);
      tally.Feed(Bytes(std::string_view(content).substr(cut)), kernel);
      ASSERT_EQ(Show(CountsOf(tally.Finish())), expected) << "cut at " << cut;
    }
    TLineTally tally;
    for (std::size_t pos = 0; pos < content.size();) {
      // Pieces of 1 to 9 bytes move the cuts in and out of step with the units. substr shortens
      // the last piece, so pos may end past the content.
      const std::size_t piece = 1 + rng() % 9;
      tally.Feed(Bytes(std::string_view(content).substr(pos, piece)), kernel);
      pos += piece;
    }
    ASSERT_EQ(Show(CountsOf(tally.Finish())), expected) << "random pieces";
  }
}

// Ranges cut at random unit boundaries and scanned on their own merge, in any grouping,
// to the summary of the whole text.
void CheckMerge(const std::string& content, std::mt19937_64& rng) {
  // Three bytes are enough to tell any of the marks, the longest being EF BB BF.
  const TTextFormat format = DetectTextFormat(Bytes(std::string_view(content).substr(0, 3)));
  const std::size_t unit = UnitSize(format.Encoding);
  // substr throws when its start lies past the end, so the mark's size is capped by the content's
  // length.
  const std::string_view text = std::string_view(content).substr(std::min(format.MarkSize, content.size()));
  // Drops a lone last byte, so that the scans see whole units: 7 bytes of UTF-16 become 6. What
  // the lone byte adds to the count is tested through the tally and the file counter.
  const std::string_view units = text.substr(0, text.size() / unit * unit);
  std::vector<TLineSummary> ranges;
  for (std::size_t pos = 0; pos < units.size();) {
    // Both sides of the min are multiples of the unit size, so a range never ends inside a unit.
    // It can still end between a CR and its LF, which is the case merging has to get right.
    const std::size_t length = std::min(units.size() - pos, unit * (1 + rng() % 70));
    ranges.push_back(ScanLineUnits(Bytes(units.substr(pos, length)), format.Encoding, TLineKernel::lkPortable));
    pos += length;
  }
  const TLineSummary whole = ScanLineUnits(Bytes(units), format.Encoding);
  // Both folds start from a default summary, once on the left and once on the right, so these
  // checks also require that merging with an empty range changes nothing.
  TLineSummary leftFold;
  for (const auto& r : ranges) leftFold = MergeLineSummaries(leftFold, r);
  TLineSummary rightFold;
  // The loop runs backwards but the earlier range stays the first argument. Merging depends on
  // order: CR followed by LF joins to one line end, LF followed by CR does not.
  for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) rightFold = MergeLineSummaries(*r, rightFold);
  while (ranges.size() > 1) {  // pairwise, like a tree
    std::vector<TLineSummary> next;
    // Neighbours are merged and an odd last range moves up as it is, so the ranges stay in text
    // order: five become three, then two, then one.
    for (std::size_t i = 0; i < ranges.size(); i += 2)
      next.push_back(i + 1 < ranges.size() ? MergeLineSummaries(ranges[i], ranges[i + 1]) : ranges[i]);
    ranges.swap(next);
  }
  ASSERT_EQ(Show(leftFold), Show(whole));
  ASSERT_EQ(Show(rightFold), Show(whole));
  // Content that has no whole unit after its mark gives no ranges, and the scan of the empty text
  // must then equal a default summary.
  ASSERT_EQ(Show(ranges.empty() ? TLineSummary{} : ranges.front()), Show(whole));
}

// Whole files: one thread and split counting, tiny buffers, short reads.
void CheckFile(const std::string& content, const std::string& expected, std::mt19937_64& rng) {
  for (unsigned threads : {1U, 2U, 3U, 8U}) {
    // The random sizes are put into the trace below, since without them a failure could not be
    // repeated on its own.
    const std::size_t bufferSize = 1 + rng() % 9;
    const std::size_t maxChunk = rng() % 2 == 0 ? 1 + rng() % 7 : std::numeric_limits<std::size_t>::max();
    SCOPED_TRACE("threads " + std::to_string(threads) + ", buffer " + std::to_string(bufferSize) + ", chunk " +
                 std::to_string(maxChunk));
    ASSERT_EQ(Show(CountContent(content, Options(threads, bufferSize), maxChunk)), expected);
  }
}

TEST(TLineCounterTest, GeneratedContentsMatchReference) {
  // The seed is fixed, so a failure repeats on the same machine. All the checks draw from this one
  // generator, and CheckTally draws once more per kernel, so later contents depend on the kernels
  // the CPU has, and a draw added anywhere changes every content after it.
  std::mt19937_64 rng(20210920);
  for (int round = 0; round < 600; ++round) {
    // Every sixtieth round, ten in all, is long, with 2000 to 21999 bytes; the others ask for 0 to
    // 299, where nearly every cut can be tried.
    const std::size_t length = round % 60 == 59 ? 2000 + rng() % 20000 : rng() % 300;
    const std::string content = Generate(rng, length);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + Hex(content));
    const std::string expected = Show(ReferenceCounts(content));
    CheckTally(content, expected, rng);
    CheckMerge(content, rng);
    CheckFile(content, expected, rng);
    // A failed ASSERT in a helper leaves only that helper. Without this test the loop would go on
    // and report the same fault for round after round.
    if (HasFatalFailure()) return;
  }
}

// Runs of line ends drive every lane counter of the vector kernels to its widening limit.
TEST(TLineCounterTest, LongRunsOfLineEnds) {
  // The expected counts still come from the reference, but they are easy to see: 550000 CR LF
  // pairs in UTF-16 are 550000 blank lines, and the last run is 1100000 blank lines and a lone
  // byte, which makes one more line that is not blank.
  const std::string runs[] = {
      std::string(600000, '\n'),
      std::string(600000, '\r'),
      "x" + std::string(600000, '\n') + "x",
      "\xFF\xFE" + std::string(1100000, '\n') + "\r",        // units 0x0A0A: no line end at all
      [] { std::string s = "\xFF\xFE"; for (int i = 0; i < 550000; ++i) s += "\r\0\n\0"s; return s; }(),
      [] { std::string s = "\xFE\xFF"; for (int i = 0; i < 1100000; ++i) s += "\0\r"s; return s; }(),
      [] { std::string s = "\xFE\xFF"; for (int i = 0; i < 1100000; ++i) s += "\0\n"s; return s + "!"; }(),
  };
  for (const auto& content : runs) {
    SCOPED_TRACE(Hex(content));
    const std::string expected = Show(ReferenceCounts(content));
    for (auto kernel : AvailableKernels()) {
      SCOPED_TRACE("kernel " + std::to_string(static_cast<int>(kernel)));
      EXPECT_EQ(Show(TallyCounts(content, kernel, content.size())), expected);
      // 4093 is odd, so in the UTF-16 runs the pieces keep ending in the middle of a unit and the
      // kernels start at changing offsets.
      EXPECT_EQ(Show(TallyCounts(content, kernel, 4093)), expected);
    }
    EXPECT_EQ(Show(CountContent(content, Options(5, 4093))), expected);
    // With the default options the count uses the real buffer sizes and split limit, not the tiny
    // ones that Options sets.
    EXPECT_EQ(Show(CountContent(content, TCountOptions{})), expected);
  }
}

TEST(TLineCounterTest, VectorKernelChosenWhereTheCpuHasIt) {
#if defined(__aarch64__)
  ASSERT_TRUE(IsLineKernelAvailable(TLineKernel::lkNeon));  // built in, never left to the portable body
#endif
  // The branches go from the most to the least preferred kernel, so a CPU with both AVX2 and SSE2
  // must get AVX2.
  if (IsLineKernelAvailable(TLineKernel::lkNeon))
    EXPECT_EQ(BestLineKernel(), TLineKernel::lkNeon);
  else if (IsLineKernelAvailable(TLineKernel::lkAvx2))
    EXPECT_EQ(BestLineKernel(), TLineKernel::lkAvx2);
  else if (IsLineKernelAvailable(TLineKernel::lkSse2))
    EXPECT_EQ(BestLineKernel(), TLineKernel::lkSse2);
  else
    EXPECT_EQ(BestLineKernel(), TLineKernel::lkPortable);
}

// ---- Files that change size while they are counted ---------------------------

TEST(TLineCounterTest, SizeFromTheOpenFileAndContentToTheEnd) {
  // The 11 bytes are a mark, the units a, CR, LF, LF and a lone byte: three lines, one of them
  // blank. Every false size below differs from 11.
  const std::string content = "\xFF\xFE" + std::string("a\0\r\0\n\0\n\0"s) + "b";  // odd: a last replacement char
  const std::string expected = Show(ReferenceCounts(content));
  struct TSizeCase {
    const char* Name;
    std::int64_t Reported;
  };
  // Reads return at most 3 bytes: with the larger buffer every read is short, as a /proc
  // file gives its text in pieces; only a short read that ends at the reported size, or an
  // empty one, is the end.
  const TSizeCase cases[] = {{"size unknown", -1}, {"grew after the size was taken", 5},
                             {"shrank after the size was taken", 400}, {"size zero, like /proc files", 0},
                             {"a size near 2^63", std::numeric_limits<std::int64_t>::max() - 1}};
  for (const auto& c : cases) {
    // A buffer of 2 lies under the read limit of 3, so reads fill it until the content runs out;
    // with 64 no read ever does.
    for (const auto& [threads, buffer] : {std::pair{1U, 2U}, {4U, 2U}, {1U, 64U}, {4U, 64U}}) {
      SCOPED_TRACE(std::string(c.Name) + ", threads " + std::to_string(threads) + ", buffer " + std::to_string(buffer));
      TMemoryFile file(content);
      file.ReportSize(c.Reported).MaxChunk(3);
      TFileStats stats;
      CountOpenFile(file, "f.txt", stats, Options(threads, buffer));
      // Size stays what the open file reported, even where the content turned out longer or
      // shorter, while the lines come from the bytes really read.
      EXPECT_EQ(stats.Size, c.Reported);
      EXPECT_EQ(Show(stats), expected);
    }
  }
}

// A file opened without a lookup: a short first read is the whole file and nothing is
// looked up; anything else looks the file up, and a file that proves no regular one fails
// as its opening would have.
TEST(TLineCounterTest, AFileOpenedWithoutALookupIsLookedUpOnlyWhenItsFirstReadLeavesItOpen) {
  // The text has 15 bytes, so the first read fills the buffer and cannot show whether the file
  // ends there.
  const std::string big = "one\n\ntwo\r\nthree";  // longer than the 8-byte buffer
  struct TCase {
    const char* Name;
    std::string Content;
    // The reason that a lookup gives for a file that is not a regular one; empty stands for a
    // regular file.
    std::string NotRegular;
    std::int64_t FailAt;
    unsigned Threads;
    std::string Expected;  // the counts, or the error's message
    std::int64_t Size;
    bool LookedUp;
  };
  // The 4 bytes of "a\n\nb" do not fill the buffer of 8, so they are the whole file and Size is
  // taken from them. An empty first read is no such proof, as a FIFO can give one too; it needs
  // the lookup.
  const TCase cases[] = {
      {"short first read", "a\n\nb", "", -1, 1, Show(3, 1, 2), 4, false},
      {"short first read, split allowed", "a\n\nb", "", -1, 4, Show(3, 1, 2), 4, false},
      {"empty", "", "", -1, 1, Show(0, 0, 0), 0, true},
      {"empty, a FIFO by now", "", "Not a regular file", -1, 1,
       "Unable to open file \"f.txt\": Not a regular file", 0, true},
      {"read refused, a directory by now", "x", "Is a directory", 0, 1,
       "Unable to open file \"f.txt\": Is a directory", 0, true},
      {"read fails, a regular file", "x", "", 0, 1, "Unable to read file \"f.txt\": Input/output error", 0, true},
      {"full first buffer, one thread", big, "", -1, 1, Show(ReferenceCounts(big)), 15, true},
      {"full first buffer, split", big, "", -1, 4, Show(ReferenceCounts(big)), 15, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryFile file(c.Content);
    file.Unlooked(c.NotRegular).FailAt(c.FailAt);
    TFileStats stats;
    std::string outcome;
    // Both kinds of error end up in the same text as the counts, so a row can name any outcome.
    // The Size check stands inside the try because it applies only to a count that succeeded.
    try {
      CountOpenFile(file, "f.txt", stats, Options(c.Threads, 8));
      outcome = Show(stats);
      EXPECT_EQ(stats.Size, c.Size);
    } catch (const TFileOpenError& error) {
      outcome = error.what();
    } catch (const TFileReadError& error) {
      outcome = error.what();
    }
    EXPECT_EQ(outcome, c.Expected);
    EXPECT_EQ(file.Lookups() > 0, c.LookedUp);
  }
}

// The short way splits a file by its language exactly as the looked-up one does, whether
// the first read holds the whole file or not.
TEST(TLineCounterTest, AFileOpenedWithoutALookupIsSplitByLanguageTheSame) {
  // The content has 41 bytes. A buffer of 8 ends between the two slashes of the first comment, so
  // the language split has to carry its state across reads; a buffer of 256 holds the whole file.
  const std::string content = "int a; // one\n\n/* two\n   three */\nint b;\n";
  for (const std::size_t buffer : {std::size_t{8}, std::size_t{256}}) {
    SCOPED_TRACE("buffer " + std::to_string(buffer));
    TFileLanguage looked, unlooked;
    TFileStats lookedStats, unlookedStats;
    TCountOptions options = Options(1, buffer);
    TMemoryFile eager(content);
    options.Language = &looked;
    CountOpenFile(eager, "f.c", lookedStats, options);
    TMemoryFile lazy(content);
    lazy.Unlooked();
    // The same options serve both counts and only the result pointer moves, so nothing but the
    // missing lookup can make a difference.
    options.Language = &unlooked;
    CountOpenFile(lazy, "f.c", unlookedStats, options);
    EXPECT_EQ(unlooked.Language, looked.Language);
    // Together with the check of the comments below, this keeps the comparison from passing on two
    // results that are equal because no language was found.
    EXPECT_NE(looked.Language, OtherLanguage);
    EXPECT_EQ(unlooked.Counts.Lines, looked.Counts.Lines);
    EXPECT_EQ(unlooked.Counts.Code, looked.Counts.Code);
    EXPECT_EQ(unlooked.Counts.Comments, looked.Counts.Comments);
    EXPECT_EQ(unlooked.Counts.Blanks, looked.Counts.Blanks);
    EXPECT_GT(looked.Counts.Comments, 0);
    EXPECT_EQ(Show(unlookedStats), Show(lookedStats));
    EXPECT_EQ(unlookedStats.Size, lookedStats.Size);
  }
}

// A count that is no longer wanted stops at its next read, on one thread and split, and
// a flag that stays false changes nothing.
// The first-bytes hook sees the promised head on every way a file is read (one thread or
// split, looked up or not, short reads, with languages) and, when it declines, the count
// is the count without it.
TEST(TLineCounterTest, LeaveOutSeesTheHeadOnEveryWayOfReading) {
  // The mark sits at the last byte of the head the hook is promised.
  const std::string filler = std::string(LeaveOutHeadBytes - 1, 'x');
  const std::string marked = filler + "!\nmore\n\n" + std::string(20000, 'y') + "\n";
  const std::string unmarked = filler + "-\nmore\n\n" + std::string(20000, 'y') + "\n";
  const auto markedHead = [](std::string_view head) {
    return head.size() >= LeaveOutHeadBytes && head[LeaveOutHeadBytes - 1] == '!';
  };
  struct TWay {
    const char* Name;
    unsigned Threads;
    bool Unlooked;
    std::size_t MaxChunk;
    bool Languages;
  };
  constexpr std::size_t Whole = std::numeric_limits<std::size_t>::max();
  const TWay ways[] = {
      {"one thread", 1, false, Whole, false},       {"split", 4, false, Whole, false},
      {"short reads", 1, false, 1000, false},       {"opened without a lookup", 1, true, Whole, false},
      {"without a lookup, split", 4, true, Whole, false}, {"with languages", 4, false, 1000, true},
  };
  for (const TWay& way : ways) {
    for (const std::string* content : {&marked, &unmarked}) {
      SCOPED_TRACE(std::string(way.Name) + (content == &marked ? ", marked" : ", unmarked"));
      for (const std::size_t buffer : {std::size_t{8}, std::size_t{65536}}) {
        TMemoryFile file(*content);
        file.MaxChunk(way.MaxChunk);
        if (way.Unlooked) file.Unlooked();
        TCountOptions options = Options(way.Threads, buffer);
        TFileLanguage language;
        if (way.Languages) options.Language = &language;
        options.LeaveOut = +markedHead;
        bool leftOut = false;
        options.LeftOut = &leftOut;
        TFileStats stats;
        CountOpenFile(file, "f.txt", stats, options);
        EXPECT_EQ(leftOut, content == &marked);
        EXPECT_EQ(Show(stats), content == &marked ? Show(0, 0, 0) : Show(ReferenceCounts(*content)));
      }
    }
  }
}

// A count that is no longer wanted stops at its next read, on one thread and split, and
// a flag that stays false changes nothing.
TEST(TLineCounterTest, CancelledCountStopsAtItsNextRead) {
  const std::string content = "a\nb\r\n\nc";
  for (unsigned threads : {1U, 4U}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    std::atomic<bool> cancel{false};
    TCountOptions options = Options(threads, 2);
    // The options hold only the address of the flag, so the flag must live until the count is
    // over.
    options.Cancel = &cancel;
    TFileStats stats;
    TMemoryFile running(content);
    CountOpenFile(running, "f.txt", stats, options);
    EXPECT_EQ(Show(stats), Show(ReferenceCounts(content)));
    // The flag is set before the second count begins, so the count must throw and not return a
    // result, although its content is the same as the one just counted.
    cancel = true;
    TMemoryFile cancelled(content);
    EXPECT_THROW(CountOpenFile(cancelled, "f.txt", stats, options), TCountCancelled);
  }
}

// A worker's buffer serves file after file: it grows for a larger buffer size, is reused
// for a smaller one, and no count sees another file's bytes.
TEST(TLineCounterTest, ABufferReusedAcrossFilesKeepsEveryCountExact) {
  TCountBuffer buffer;
  // This pointer is only compared. Once a larger Reserve has made the buffer grow, it must not be
  // used to reach memory.
  unsigned char* const small = buffer.Reserve(16);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % 4096, 0U);
  EXPECT_EQ(buffer.Reserve(8), small);
  // The run of 100 line ends comes first, so the shorter files after it would show extra lines if
  // a count looked past the bytes of its own read.
  const std::string contents[] = {std::string(100, '\n'), "a\r\nb", "\xFF\xFE" "a\0\n\0"s, "x\n\n y"};
  // The sizes go up, down and up again, so the one buffer is both grown and reused for less than
  // it holds.
  for (std::size_t size : {16U, 4096U, 3U, 100000U}) {
    for (const std::string& content : contents) {
      SCOPED_TRACE("buffer " + std::to_string(size) + ": " + Hex(content));
      TCountOptions options = Options(1, size);
      options.Buffer = &buffer;
      TMemoryFile file(content);
      TFileStats stats;
      CountOpenFile(file, "f.txt", stats, options);
      EXPECT_EQ(Show(stats), Show(ReferenceCounts(content)));
    }
  }
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.Reserve(100000)) % 4096, 0U);
}

// Helper threads of a split count that cannot be started (a process limit): the threads
// that did start, or the caller alone, take every range, and the counts stay exact.
TEST(TLineCounterTest, SplitCountWithThreadsThatCannotStart) {
  // The CR before the long run joins its first LF, so the text has 503 lines, 501 of them blank.
  // At 16 bytes a buffer its 810 bytes give the split many ranges to share out.
  const std::string content = "\xEF\xBB\xBF" + std::string(300, 'a') + "\r\n\n\r" + std::string(500, '\n') + "end";
  const std::string expected = Show(ReferenceCounts(content));
  // The value is the number of starts that succeed: 0 leaves the caller alone, 1 and 3 leave it
  // with some helpers.
  for (const std::size_t failAt : {0, 1, 3}) {
    SCOPED_TRACE("thread starts fail from number " + std::to_string(failAt));
    TestSupport::TFailingThreadStarter starter(failAt);
    TMemoryFile file(content);
    TFileStats stats;
    CountOpenFile(file, "f.txt", stats, Options(Brix::MaxCountThreads, 16));
    EXPECT_EQ(Show(stats), expected);
    EXPECT_EQ(starter.Started(), failAt);
    // More attempts than successes prove that a start was refused; otherwise the exact counts
    // would say nothing about that path.
    EXPECT_GT(starter.Attempts(), failAt) << "the count never met the failing start";
  }
}

// ---- Counts past 32 bits ----------------------------------------------------

TEST(TLineCounterTest, CountsPastTwoToThe31) {
  // This is 2147483653. Every byte is an LF and so a blank line of its own, which takes the size,
  // the lines and the blank lines past the 32-bit limit together.
  const std::int64_t size = (std::int64_t{1} << 31) + 5;
  TPatternFile file("\n", size);
  TFileStats stats;
  TCountOptions options;
  options.Threads = Brix::MaxCountThreads;
  CountOpenFile(file, "big.txt", stats, options);
  EXPECT_EQ(stats.Size, size);
  EXPECT_EQ(stats.Lines, size);
  EXPECT_EQ(stats.BlankLines, size);
  EXPECT_EQ(stats.NotBlankLines, 0);
}

// ---- Errors -----------------------------------------------------------------

template <class TError>
std::string MessageOf(const std::function<void()>& action) {
  // Only TError is caught. An exception of another type leaves the function and fails the test, so
  // the type is checked along with the message.
  try {
    action();
  } catch (const TError& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

TEST(TLineCounterTest, OpenAndReadErrorsThroughTheFileSystem) {
  TestSupport::TFakeFileSystem fake;
  fake.UnopenableFiles.insert("dir/a b.txt");
  fake.Refusal = "Sharing violation";
  // Declared after fake, so it is destroyed first and the installed file system never outlives the
  // object it refers to.
  const TestSupport::TInstalledFileSystem installed(fake);
  TFileStats stats;
  EXPECT_EQ(MessageOf<TFileOpenError>([&] { CountLines("dir/a b.txt", stats); }),
            "Unable to open file \"dir/a b.txt\": Sharing violation");
  EXPECT_EQ(fake.OpenedFiles, std::vector<std::string>{"dir/a b.txt"});

  // The fake takes ownership of this file and hands it out at the next open, so each CountLines
  // that should succeed in opening needs a new one.
  fake.NextFile = std::make_unique<TMemoryFile>("line\n"s);
  CountLines("ok.txt", stats);
  EXPECT_EQ(stats.Size, 5);
  EXPECT_EQ(Show(stats), Show(1, 0, 1));

  auto failing = std::make_unique<TMemoryFile>(std::string(5000, 'x'));
  // Set up before the move, because failing is null after it.
  failing->FailAt(4096);
  fake.NextFile = std::move(failing);
  EXPECT_EQ(MessageOf<TFileReadError>([&] { CountLines("bad.txt", stats); }),
            "Unable to read file \"bad.txt\": Input/output error");
}

TEST(TLineCounterTest, ReadErrorIsNeverAShortCount) {
  // Fails on the first read, half-way, at the last byte; through one thread and several.
  const std::string content(3000, '\n');
  // With 256-byte buffers offset 1500 lies in the sixth block and 2999 in the last, short one. In
  // a split count only one thread may meet the error, and the whole count must still throw.
  for (std::int64_t failAt : {0, 1500, 2999}) {
    for (unsigned threads : {1U, 4U}) {
      SCOPED_TRACE("fail at " + std::to_string(failAt) + ", threads " + std::to_string(threads));
      TMemoryFile file(content);
      file.FailAt(failAt);
      TFileStats stats;
      EXPECT_EQ(MessageOf<TFileReadError>([&] { CountOpenFile(file, "src/x.txt", stats, Options(threads, 256)); }),
                "Unable to read file \"src/x.txt\": Input/output error");
    }
  }
}

// A stream (a blob of a revision) arriving in pieces of any size is counted and
// classified exactly as a file of the same bytes: the name gives the language by its
// path, the first line where the name gives none, and Size is the bytes read.
TEST(TLineCounterTest, AStreamInAnyPiecesCountsAsTheFileOfItsBytes) {
  struct TStreamCase {
    const char* Name;
    std::string Content;
  };
  const TStreamCase cases[] = {
      {"src/a.c", "int a; // one\r\n\r\n/* two\n   three */\nint b;"},  // CR LF, no last line end
      {"tools/run", "#!/bin/sh\n# c\necho\n"},                          // language by the first line
      {"Makefile", "all:\n\t@echo # x\n# y\n"},                         // by the whole name
      {"bin.dat", std::string("ab\0\ncd\n", 7)},                          // binary
      {"u.txt", std::string("\xff\xfe" "a\0\r\0\n\0\n\0", 10)},          // UTF-16 with a mark
      {"empty.c", ""},
  };
  for (const TStreamCase& c : cases) {
    TFileLanguage fileLanguage;
    TFileStats fileStats;
    TMemoryFile file(c.Content);
    TCountOptions fileOptions = Options(1, 4096);
    fileOptions.Language = &fileLanguage;
    CountOpenFile(file, c.Name, fileStats, fileOptions);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.Name) + ", pieces of " + std::to_string(piece));
      std::size_t at = 0;
      auto read = [&](unsigned char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, piece, c.Content.size() - at});
        std::memcpy(buffer, c.Content.data() + at, n);
        at += n;
        return n;
      };
      TFileLanguage language;
      TFileStats stats;
      TCountOptions options = Options(1, 2);
      options.Language = &language;
      CountStream(read, c.Name, stats, options);
      EXPECT_EQ(Show(stats), Show(fileStats));
      EXPECT_EQ(stats.Size, static_cast<std::int64_t>(c.Content.size()));
      EXPECT_EQ(LanguageName(language.Language), LanguageName(fileLanguage.Language));
      EXPECT_EQ(language.Counts.Code, fileLanguage.Counts.Code);
      EXPECT_EQ(language.Counts.Comments, fileLanguage.Counts.Comments);
      EXPECT_EQ(language.Counts.Blanks, fileLanguage.Counts.Blanks);
    }
  }
  // What the reader throws ends the count; a cancelled count stops at its next read.
  auto failing = [](unsigned char*, std::size_t) -> std::size_t { throw TFileReadError("HEAD:a.c", "gone"); };
  TFileStats stats;
  EXPECT_EQ(MessageOf<TFileReadError>([&] { CountStream(failing, "a.c", stats); }),
            "Unable to read file \"HEAD:a.c\": gone");
  std::atomic<bool> cancel{true};
  TCountOptions cancelled;
  cancelled.Cancel = &cancel;
  EXPECT_THROW(CountStream([](unsigned char*, std::size_t) { return std::size_t{0}; }, "a.c", stats, cancelled),
               TCountCancelled);
}

// googletest makes a new fixture object for each test, so every test has a tree_ of its own and
// file names cannot clash.
class TLineCounterFileTest : public ::testing::Test {
protected:
  std::string Write(const std::string& name, const std::string& content) { return tree_.File(name, content); }
  TestSupport::TTempTree tree_;
};

TEST_F(TLineCounterFileTest, CountsARealFile) {
  const std::string content = "\xEF\xBB\xBF" "first\r\n\r\n\tthird\rfourth";
  const std::string name = Write("real.txt", content);
  for (unsigned threads : {1U, 4U}) {
    TFileStats stats;
    CountLines(name, stats, {.Threads = threads});
    EXPECT_EQ(stats.Size, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(Show(stats), Show(4, 1, 3));
  }
}

TEST_F(TLineCounterFileTest, MissingFileMessage) {
  const std::string name = tree_.Path("missing.txt");
  std::string reason;
  // The expected reason is asked of the native file system at run time, because the wording of
  // such errors differs between platforms.
  ASSERT_EQ(Platform::NativeFileSystem().OpenRead(name, reason), nullptr);
  ASSERT_FALSE(reason.empty());
  TFileStats stats;
  EXPECT_EQ(MessageOf<TFileOpenError>([&] { CountLines(name, stats); }),
            "Unable to open file \"" + name + "\": " + reason);
}

TEST_F(TLineCounterFileTest, UnreadableFileMessage) {
  const std::string name = Write("locked.txt", "secret\n");
  std::filesystem::permissions(name, std::filesystem::perms::none);
  // Removing the permissions does not stop every user, so the test first tries to open the file
  // and is skipped where that works.
  if (std::ifstream(name).is_open()) GTEST_SKIP() << "permissions do not stop this user from reading (root?)";
  std::string reason;
  ASSERT_EQ(Platform::NativeFileSystem().OpenRead(name, reason), nullptr);
  ASSERT_FALSE(reason.empty());
  TFileStats stats;
  EXPECT_EQ(MessageOf<TFileOpenError>([&] { CountLines(name, stats); }),
            "Unable to open file \"" + name + "\": " + reason);
}

// ---- Totals -----------------------------------------------------------------

TEST(TTotalStatsTest, AddFileStatsAndClear) {
  TTotalStats totals;
  TFileStats a{100, 7, 2, 5};
  TFileStats unknownSize{-1, 3, 3, 0};
  totals.AddFileStats(a, true);
  totals.AddFileStats(unknownSize, true);
  // The sums are 100 - 1 + 100 = 199 for the size, 7 + 3 + 7 = 17 lines, 2 + 3 + 2 = 7 blank and 5
  // + 0 + 5 = 10 not blank, while Files stays at 2.
  totals.AddFileStats(a, false);  // sizes and counts, but not the file
  EXPECT_EQ(totals.Files, 2);
  EXPECT_EQ(totals.TotalSize, 199);
  EXPECT_EQ(Show(totals.Lines, totals.BlankLines, totals.NotBlankLines), Show(17, 7, 10));
  totals.Clear();
  a.Clear();
  EXPECT_EQ(totals.Files + totals.TotalSize + totals.Lines + totals.BlankLines + totals.NotBlankLines, 0);
  EXPECT_EQ(a.Size + a.Lines + a.BlankLines + a.NotBlankLines, 0);
}

// The first bytes of a text arriving split: the sniffer takes only what the mark needs,
// decides on fewer at a short text's end, and hands back the text after the mark.
TEST(TTextFormatSnifferTest, TakesTheMarkAcrossPieces) {
  struct TCase {
    std::vector<std::string> Pieces;
    bool Full;  // three bytes were taken
    TTextEncoding Encoding;
    std::string AfterMark;
    std::string Rest;  // what the last piece keeps
  };
  const TCase cases[] = {
      {{"\xEF", "\xBB", "\xBF" "ab"}, true, TTextEncoding::teUtf8, "", "ab"},
      {{"\xFF\xFE" "a\0"s}, true, TTextEncoding::teUtf16LE, "a", "\0"s},
      {{"\xFE", "\xFF\0a"s}, true, TTextEncoding::teUtf16BE, "\0"s, "a"},
      {{"abcd"}, true, TTextEncoding::teUtf8, "abc", "d"},
      {{"\xFF\xFE"}, false, TTextEncoding::teUtf16LE, "", ""},  // a text of the mark alone
      {{"\xEF\xBB"}, false, TTextEncoding::teUtf8, "\xEF\xBB", ""},  // half a mark is text
      {{"", "a"}, false, TTextEncoding::teUtf8, "a", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Pieces));
    TTextFormatSniffer sniffer;
    bool full = false;
    std::span<const unsigned char> rest;
    for (const auto& piece : c.Pieces) {
      rest = Bytes(piece);
      full = sniffer.Take(rest);
    }
    EXPECT_EQ(full, c.Full);
    const TTextFormat format = sniffer.Format();
    EXPECT_EQ(format.Encoding, c.Encoding);
    const auto after = sniffer.AfterMark(format);
    EXPECT_EQ(std::string(after.begin(), after.end()), c.AfterMark);
    EXPECT_EQ(std::string(rest.begin(), rest.end()), c.Rest);
  }
}

}  // namespace
