// Tests of linediff/Nolvex.LineReader.h: a table of texts with their lines (UTF-8 and
// UTF-16 of both orders), every window and read size down to a byte (a CR LF or a code unit
// split between reads, a line longer than the window), generated texts against the
// counter's own line and blank-line counts, a failed read, and the hash telling line ends
// apart.
#include "linediff/Nolvex.LineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "linecount/Nolvex.LineCounter.h"
#include "linecount/Nolvex.LineKernel.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace Nolvex;
using TestSupport::TMemoryFile;

// A line as text, its end written after a "|": "a|CRLF".
std::string Show(const TLine& line) {
  static const char* const ends[] = {"", "LF", "CR", "CRLF"};
  return std::string(line.Text.begin(), line.Text.end()) + "|" + ends[static_cast<int>(line.End)];
}

std::vector<std::string> ReadAll(const std::string& text, std::size_t window, std::size_t chunk,
                                 TTextLayout layout = {}) {
  TMemoryFile file(text);
  file.MaxChunk(chunk);
  TLineReader reader(file, layout, window);
  std::vector<std::string> lines;
  TLine line;
  while (reader.Next(line)) lines.push_back(Show(line));
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.LineNumber(), static_cast<std::int64_t>(lines.size()));
  return lines;
}

using namespace std::string_literals;

struct TSplitCase {
  std::string Text;
  std::vector<std::string> Lines;
  TTextLayout Layout = {};
};

constexpr TTextLayout Utf16LE{2, 2, false}, Utf16BE{2, 2, true};

const TSplitCase SplitCases[] = {
    {"", {}},
    {"a", {"a|"}},
    {"\n", {"|LF"}},
    {"a\r\n", {"a|CRLF"}},
    {"\n\r", {"|LF", "|CR"}},  // LF CR is two line ends
    {"a\rb", {"a|CR", "b|"}},
    {"\r\r\n", {"|CR", "|CRLF"}},
    {"ab\r\ncd\nef\r", {"ab|CRLF", "cd|LF", "ef|CR"}},
    {"\r", {"|CR"}},
    {"x\r\n\r\n", {"x|CRLF", "|CRLF"}},
    {"a longer line than any small window\nz", {"a longer line than any small window|LF", "z|"}},
    {"\xEF\xBB\xBF", {}, {3}},  // a mark alone: no lines
    {"\xFF\xFE"
     "a\0\r\0\n\0\n\0"s,
     {"a\0|CRLF"s, "|LF"},
     Utf16LE},
    {"\xFE\xFF"
     "\0a\0\r\0\r\0\n"s,
     {"\0a|CR"s, "|CRLF"},
     Utf16BE},
    {"\xFF\xFE"
     "\n\r"s,
     {"\n\r|"},
     Utf16LE},  // one unit, no line end
    {"\xFF\xFE"
     "a\0\n\0b"s,
     {"a\0|LF"s, "b|"},
     Utf16LE},  // an odd last byte is a line
    {"\xFF\xFE"
     "\r\0\n"s,
     {"|CR", "\n|"},
     Utf16LE},  // ... and never a line end
    {"\xFF\xFE"
     "\0\n\0\r"s,
     {"\0\n\0\r|"s},
     Utf16LE},  // big-endian ends in a little-endian text
};

TEST(TLineReaderTest, SplitsTableAtEveryWindowAndReadSize) {
  for (const auto& c : SplitCases) {
    for (std::size_t window : {2u, 3u, 7u, 64u << 10}) {
      for (std::size_t chunk : {1u, 2u, 5u, 1u << 20}) {
        SCOPED_TRACE(testing::PrintToString(c.Text) + " window " + std::to_string(window) + " chunk " +
                     std::to_string(chunk));
        EXPECT_EQ(ReadAll(c.Text, window, chunk, c.Layout), c.Lines);
      }
    }
  }
}

// The layout comes from the mark as the caller takes it, by the counter's own detection.
TTextLayout LayoutOf(const std::string& text) {
  const auto bytes = reinterpret_cast<const unsigned char*>(text.data());
  const TTextFormat format = DetectTextFormat({bytes, std::min<std::size_t>(text.size(), 3)});
  return {static_cast<std::int64_t>(format.MarkSize), UnitSize(format.Encoding),
          format.Encoding == TTextEncoding::teUtf16BE};
}

TEST(TLineReaderTest, LineAndBlankCountsAgreeWithTheCounter) {
  std::mt19937 random(20270103);
  const std::string marks[] = {"", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  const char alphabet[] = {'a', '\0', '\r', '\n', '\t'};
  for (int round = 0; round < 600; ++round) {
    std::string text = marks[random() % std::size(marks)];
    const bool wide = text.size() == 2;
    for (std::size_t length = random() % 100; length-- > 0;) {
      const char c = alphabet[random() % sizeof alphabet];
      text += c;
      if (wide) text.insert(text.end() - (text[0] == '\xFE' ? 1 : 0), '\0');
    }
    if (wide && random() % 4 == 0) text += 'x';  // an odd last byte
    SCOPED_TRACE(testing::PrintToString(text));
    TFileStats stats;
    TMemoryFile counted(text);
    CountOpenFile(counted, "x", stats);
    TMemoryFile file(text);
    file.MaxChunk(1 + random() % 9);
    TLineReader reader(file, LayoutOf(text), 2 + random() % 9);
    std::int64_t blank = 0;
    TLine line;
    while (reader.Next(line)) blank += line.Text.empty();
    EXPECT_EQ(reader.LineNumber(), stats.Lines);
    EXPECT_EQ(blank, stats.BlankLines);
  }
}

TEST(TLineReaderTest, AFailedReadEndsTheLinesAndSaysWhy) {
  TMemoryFile file("one\ntwo\nthree\n");
  file.FailAt(6).MaxChunk(4);
  TLineReader reader(file, {}, 4);
  TLine line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(Show(line), "one|LF");
  EXPECT_FALSE(reader.Next(line));
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.FailReason(), "Input/output error");
  EXPECT_FALSE(reader.Next(line));  // and stays ended
}

TEST(TLineReaderTest, RewindStartsAgain) {
  TMemoryFile file("a\nb");
  TLineReader reader(file, {}, 2);
  TLine line;
  while (reader.Next(line)) {
  }
  reader.Rewind();
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(Show(line), "a|LF");
  EXPECT_EQ(reader.LineNumber(), 1);
}

TEST(TLineReaderTest, HashTellsLineEndsApart) {
  const unsigned char text[] = {'a', 'b'};
  const std::uint64_t lf = LineHash({text, TLineEnd::leLF});
  EXPECT_EQ(lf, LineHash({text, TLineEnd::leLF}));
  for (TLineEnd end : {TLineEnd::leNone, TLineEnd::leCR, TLineEnd::leCRLF}) EXPECT_NE(lf, LineHash({text, end}));
  EXPECT_NE(lf, LineHash({std::span(text, 1), TLineEnd::leLF}));
}

}  // namespace
