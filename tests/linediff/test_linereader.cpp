// Tests of linediff/Nolvex.LineReader.h: a table of texts with their lines, every window
// and read size down to a byte (a CR LF split between reads, a line longer than the
// window), generated texts against the counter's own line and blank-line counts, a failed
// read, and the hash telling line ends apart.
#include "linediff/Nolvex.LineReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "linecount/Nolvex.LineCounter.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace Nolvex;
using TestSupport::TMemoryFile;

// A line as text, its end written after a "|": "a|CRLF".
std::string Show(const TLine& line) {
  static const char* const ends[] = {"", "LF", "CR", "CRLF"};
  return std::string(line.Text.begin(), line.Text.end()) + "|" + ends[static_cast<int>(line.End)];
}

std::vector<std::string> ReadAll(const std::string& text, std::size_t window, std::size_t chunk) {
  TMemoryFile file(text);
  file.MaxChunk(chunk);
  TLineReader reader(file, window);
  std::vector<std::string> lines;
  TLine line;
  while (reader.Next(line)) lines.push_back(Show(line));
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.LineNumber(), static_cast<std::int64_t>(lines.size()));
  return lines;
}

struct TSplitCase {
  const char* Text;
  std::vector<std::string> Lines;
};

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
};

TEST(TLineReaderTest, SplitsTableAtEveryWindowAndReadSize) {
  for (const auto& c : SplitCases) {
    for (std::size_t window : {2u, 3u, 7u, 64u << 10}) {
      for (std::size_t chunk : {1u, 2u, 5u, 1u << 20}) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Text)) + " window " + std::to_string(window) + " chunk " +
                     std::to_string(chunk));
        EXPECT_EQ(ReadAll(c.Text, window, chunk), c.Lines);
      }
    }
  }
}

TEST(TLineReaderTest, LineAndBlankCountsAgreeWithTheCounter) {
  std::mt19937 random(20270103);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\t'};
  for (int round = 0; round < 300; ++round) {
    std::string text(random() % 200, 'a');
    for (auto& c : text) c = alphabet[random() % sizeof alphabet];
    SCOPED_TRACE(testing::PrintToString(text));
    TFileStats stats;
    TMemoryFile counted(text);
    CountOpenFile(counted, "x", stats);
    TMemoryFile file(text);
    file.MaxChunk(1 + random() % 9);
    TLineReader reader(file, 2 + random() % 9);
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
  TLineReader reader(file, 4);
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
  TLineReader reader(file, 2);
  TLine line;
  while (reader.Next(line)) {}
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
