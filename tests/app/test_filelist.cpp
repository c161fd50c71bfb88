// The entries of a file list, as they are cut from its bytes in whatever pieces they come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Nolvex.FileList.h"

namespace {

using Nolvex::TListEntryKind;
using namespace std::string_literals;

struct TEntry {
  std::string Name;
  std::uint64_t Position;
  TListEntryKind Kind = TListEntryKind::lekName;
  bool operator==(const TEntry&) const = default;
};

void PrintTo(const TEntry& e, std::ostream* os) {
  *os << testing::PrintToString(e.Name) << "@" << e.Position << (e.Kind == TListEntryKind::lekName ? "" : " (no name)");
}

// The entries of text, fed as the given pieces.
std::vector<TEntry> Split(const std::vector<std::string>& pieces, bool nul) {
  std::vector<TEntry> entries;
  Nolvex::TFileListSplitter splitter(nul, [&entries](const Nolvex::TListEntry& e) {
    entries.push_back({std::string(e.Name), e.Position, e.Kind});
  });
  for (const std::string& piece : pieces) splitter.Feed(piece);
  splitter.Finish();
  return entries;
}

TEST(TFileListSplitterTest, EntriesInAnyPieces) {
  constexpr auto Nul = TListEntryKind::lekHoldsNul;
  struct TRow {
    std::string Text;
    bool Nul;
    std::vector<TEntry> Expected;
  };
  const TRow rows[] = {
      {"a.c\r\nb.c\n\nc.c", false, {{"a.c", 1}, {"b.c", 2}, {"c.c", 4}}},  // CR LF, an empty line, no last LF
      {"a.c\r", false, {{"a.c\r", 1}}},                                    // a CR without LF is part of the name
      {"a\r\r\nb\rc\n", false, {{"a\r", 1}, {"b\rc", 2}}},                 // only the CR of CR LF is dropped
      {"a\0b\nc\n"s, false, {{"a", 1, Nul}, {"c", 2}}},                    // a NUL line is reported, the next one read
      {"\0\0\0"s, false, {{"", 1, Nul}}},                                  // one report per line, however many NULs
      {"\r\n\n", false, {}},
      {" a \n", false, {{" a ", 1}}},  // spaces are part of a name
      {"a\nb\0c\0\0"s, true, {{"a\nb", 1}, {"c", 2}}},
      {"a\r\0"s, true, {{"a\r", 1}}},  // no line ends in the NUL form
      {"\0\0x"s, true, {{"x", 3}}},    // empty entries are counted, never handed on
      {"\n\nx\n\n\ny"s, false, {{"x", 3}, {"y", 6}}},
      {"", true, {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.Text) + (row.Nul ? " (NUL form)" : " (lines)"));
    EXPECT_EQ(Split({row.Text}, row.Nul), row.Expected);
    for (std::size_t cut = 0; cut <= row.Text.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      EXPECT_EQ(Split({row.Text.substr(0, cut), row.Text.substr(cut)}, row.Nul), row.Expected);
    }
    std::vector<std::string> bytes;
    for (const char c : row.Text) bytes.emplace_back(1, c);
    EXPECT_EQ(Split(bytes, row.Nul), row.Expected) << "byte by byte";
  }
}

// A name longer than any path is reported once, at the limit, and is not held beyond it.
TEST(TFileListSplitterTest, OverlongEntryIsNoName) {
  constexpr std::size_t Max = Nolvex::TFileListSplitter::MaxNameBytes;
  const std::string chunk(Max / 4 + 1, 'x');
  const std::vector<TEntry> entries = Split({"a\n", chunk, chunk, chunk, chunk, chunk, "\nb"}, false);
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0], (TEntry{"a", 1}));
  EXPECT_EQ(entries[1].Name.size(), Max);
  EXPECT_EQ(entries[1].Position, 2U);
  EXPECT_EQ(entries[1].Kind, TListEntryKind::lekTooLong);
  EXPECT_EQ(entries[2], (TEntry{"b", 3}));
  // Exactly the limit is still a name.
  const std::vector<TEntry> atLimit = Split({std::string(Max, 'y') + "\0"s}, true);
  ASSERT_EQ(atLimit.size(), 1U);
  EXPECT_EQ(atLimit[0].Kind, TListEntryKind::lekName);
}

}  // namespace
