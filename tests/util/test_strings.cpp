/*
 * Pins down the string helpers for number formatting and parsing, padding, splitting, trimming,
 * removal, replacement and the display of control characters. Nearly all tests walk a local table
 * of inputs and expected results, with a trace naming the failing row. The rows lean towards
 * edges: empty input, the limits of the integer types, overlapping matches and bytes outside
 * ASCII. The tests share no state, so a row can be added to one table without touching the others.
 */
#include "util/Brix.Strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using Brix::TStringArray;

TEST(TStringsTest, IntToGroupedStrTable) {
  struct TCase {
    std::int64_t Value;
    const char* Expected;
  };
  constexpr TCase cases[] = {
      {0, "0"},
      {7, "7"},
      {100, "100"},  // no leading separator
      {999, "999"},
      {1000, "1 000"},
      {123456, "123 456"},
      {1000000, "1 000 000"},
      {1234567, "1 234 567"},
      {2147483647, "2 147 483 647"},
      {-1, "-1"},
      {-1000, "-1 000"},  // the sign stays outside the groups
      {-123456, "-123 456"},
      {std::numeric_limits<std::int64_t>::max(), "9 223 372 036 854 775 807"},
      {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(Brix::IntToGroupedStr(c.Value, ' '), c.Expected);
    // Values that fit are formatted again as a 32-bit argument, which must give the same text as
    // the 64-bit one.
    if (c.Value >= std::numeric_limits<std::int32_t>::min() && c.Value <= std::numeric_limits<std::int32_t>::max()) {
      EXPECT_EQ(Brix::IntToGroupedStr(static_cast<std::int32_t>(c.Value), ' '), c.Expected);
    }
  }
  // The magnitude 2147483648 does not fit in 32 bits signed, so negating the value in its own type
  // would overflow.
  EXPECT_EQ(Brix::IntToGroupedStr(std::numeric_limits<std::int32_t>::min(), '.'), "-2.147.483.648");
}

TEST(TStringsTest, FileSizeToStrTable) {
  struct TCase {
    std::int64_t Size;
    const char* Expected;
  };
  constexpr std::int64_t KiB = 1024, MiB = KiB * KiB, GiB = MiB * KiB;
  // Byte counts are padded to two places, with the sign in front of the padding, hence "- 1
  // bytes". From 1024 on there are two decimals. Halves round up: 1152 / 1024 = 1.125 gives 1.13.
  // The row ending in 693 lies 5368709 bytes above 8589934591 GB, while half a hundredth of a GB
  // is 5368709.12 bytes, so it must round down.
  constexpr TCase cases[] = {
      {0, " 0 bytes"},
      {5, " 5 bytes"},
      {9, " 9 bytes"},
      {10, "10 bytes"},
      {1023, "1023 bytes"},
      {1024, "1.00 KB"},
      {1029, "1.00 KB"},  // 1.0049 rounds down
      {1030, "1.01 KB"},  // 1.0059 rounds up
      {1152, "1.13 KB"},  // exactly 1.125: a half rounds up
      {1536, "1.50 KB"},
      {MiB - 1, "1024.00 KB"},  // rounding reaches 1024 without switching units
      {MiB, "1.00 MB"},
      {MiB + MiB / 4, "1.25 MB"},
      {GiB - 1, "1024.00 MB"},
      {GiB, "1.00 GB"},
      {5 * 1024 * GiB, "5120.00 GB"},  // no unit above GB
      {std::numeric_limits<std::int64_t>::max(), "8589934592.00 GB"},
      {std::numeric_limits<std::int64_t>::max() - GiB / 2, "8589934591.50 GB"},
      {9223372035786402693, "8589934591.00 GB"},  // .0049999: a double would read .0050001
      {-1, "- 1 bytes"},
      {-2048, "-2.00 KB"},
      {std::numeric_limits<std::int64_t>::min(), "-8589934592.00 GB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    EXPECT_EQ(Brix::FileSizeToStr(c.Size, " bytes"), c.Expected);
  }
  // The caller's suffix is appended as given, so the space before "bytes" above belongs to the
  // argument.
  EXPECT_EQ(Brix::FileSizeToStr(3, "B"), " 3B");
}

TEST(TStringsTest, TryParseByteTable) {
  struct TCase {
    const char* Text;
    std::optional<int> Expected;
  };
  // Accepted are leading spaces and tabs, one sign, then an optional base prefix: 0x, x or $ for
  // hex, % for binary, & for octal. The sign goes before the prefix, so "-$0" parses and "$-1"
  // does not. A minus is no error in itself: "-0" is in range, "-1" is not. Leading zeros do not
  // count towards a length limit.
  const TCase cases[] = {
      {"0", 0},
      {"255", 255},
      {"007", 7},
      {" 7", 7},
      {"\t 42", 42},
      {"+12", 12},
      {"-0", 0},
      {"0x0A", 10},
      {"0XfF", 255},
      {"$ff", 255},
      {"xFF", 255},
      {"X1f", 31},
      {"%11111111", 255},
      {"%0", 0},
      {"&377", 255},
      {"-$0", 0},
      {"0000000000000000000000000255", 255},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"%", std::nullopt},
      {"256", std::nullopt},
      {"-1", std::nullopt},
      {"0x100", std::nullopt},
      {"%100000000", std::nullopt},
      {"&400", std::nullopt},
      {"18446744073709551617", std::nullopt},  // far past 64 bits: no wrap-around to 1
      {"255 ", std::nullopt},
      {"1a", std::nullopt},
      {"%2", std::nullopt},
      {"&8", std::nullopt},
      {"12.0", std::nullopt},
      {"\n1", std::nullopt},
      {"+-1", std::nullopt},
      {"$-1", std::nullopt},
      {"00x1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.Text + "\"");
    // No row expects 99, so finding it afterwards proves that a failed parse did not write to the
    // output.
    std::uint8_t value = 99;
    const bool parsed = Brix::TryParseByte(c.Text, value);
    EXPECT_EQ(parsed, c.Expected.has_value());
    EXPECT_EQ(value, c.Expected.value_or(99));  // untouched on failure
  }
}

TEST(TStringsTest, UIntToStrAndPadLeft) {
  EXPECT_EQ(Brix::UIntToStr(0), "0");
  EXPECT_EQ(Brix::UIntToStr(4294967295U), "4294967295");

  struct TCase {
    const char* Text;
    std::int32_t MinLen;
    const char* Expected;
  };
  // MinLen is a minimum: longer text is not cut, and a zero or negative length adds nothing.
  constexpr TCase cases[] = {
      {"7", 2, "07"}, {"", 3, "000"}, {"12", 2, "12"}, {"123", 2, "123"}, {"5", 0, "5"}, {"5", -3, "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + "/" + std::to_string(c.MinLen));
    EXPECT_EQ(Brix::PadLeft(c.Text, c.MinLen, '0'), c.Expected);
  }
}

TEST(TStringsTest, SplitStrTable) {
  struct TCase {
    std::string Text;
    std::string Delim;
    TStringArray Expected;
  };
  // A delimiter ends a piece and a trailing one opens no further piece, so "a\r\n" gives one piece
  // and "\r\n" gives one empty piece. An empty delimiter leaves the text whole.
  const TCase cases[] = {
      {"", "\r\n", {}},  // no piece, not one empty piece
      {"a", "\r\n", {"a"}},
      {"a\r\nb", "\r\n", {"a", "b"}},
      {"\r\na", "\r\n", {"", "a"}},
      {"a\r\n\r\nb", "\r\n", {"a", "", "b"}},
      {"a\r\n", "\r\n", {"a"}},
      {"\r\n", "\r\n", {""}},
      {"a\nb\rc", "\r\n", {"a\nb\rc"}},  // lone LF and CR are not the delimiter
      {"a,b", "", {"a,b"}},
      {"a<>b<>", "<>", {"a", "b"}},
      {"aXbxc", "x", {"aXb", "c"}},  // case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Text) + " at " + testing::PrintToString(c.Delim));
    EXPECT_EQ(Brix::SplitStr(c.Text, c.Delim), c.Expected);
  }
}

TEST(TStringsTest, TrimAndTrimUpper) {
  struct TCase {
    // Held as std::string because one row has NUL bytes at both ends, which a C string would cut
    // off.
    std::string Text;
    const char* Trimmed;
    const char* Upper;
  };
  const TCase cases[] = {
      {"", "", ""},
      {" \t\r\n", "", ""},
      {"  light red \x01", "light red", "LIGHT RED"},
      {std::string("\0x\0", 3), "x", "X"},
      {"az AZ 09_-", "az AZ 09_-", "AZ AZ 09_-"},
      {"\xC3\xA4x", "\xC3\xA4x", "\xC3\xA4X"},  // bytes of a multi-byte character unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Text));
    EXPECT_EQ(Brix::Trim(c.Text), c.Trimmed);
    EXPECT_EQ(Brix::TrimUpper(c.Text), c.Upper);
  }
  // The left side keeps its two spaces.
  EXPECT_EQ(Brix::TrimRight("  a  "), "  a");
  // Only the bytes given: a control byte next to the text stays.
  EXPECT_EQ(Brix::Trim(" \ta\x01 b\t ", " \t"), "a\x01 b");
  EXPECT_EQ(Brix::Trim("\x01 a", " "), "\x01 a");
  EXPECT_EQ(Brix::Trim(" \t ", " \t"), "");
  EXPECT_EQ(Brix::Trim("", " "), "");
}

TEST(TStringsTest, RemoveAllAndRemoveChars) {
  struct TCase {
    const char* Text;
    const char* Sub;
    bool IgnoreCase;
    const char* Expected;
  };
  // In "aabb" the match at index 1 is cut, leaving the outer "a" and "b". They now form "ab"
  // again, but the scan has moved past them.
  constexpr TCase cases[] = {
      {"Light Red BG", " BG", false, "Light Red"},
      {"red bg", " BG", false, "red bg"},
      {"red bg", " BG", true, "red"},
      {"aabb", "ab", false, "ab"},  // one left-to-right pass, the result is not searched again
      {"aaa", "aa", false, "a"},
      {"abc", "", false, "abc"},
      {"", "x", false, ""},
      {"ab", "abc", false, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " less " + c.Sub);
    EXPECT_EQ(Brix::RemoveAll(c.Text, c.Sub, c.IgnoreCase), c.Expected);
  }
  // The second argument is a set of single characters, not a substring: "_ -" never occurs as a
  // whole in this text.
  EXPECT_EQ(Brix::RemoveChars("light_red - x", "_ -", false), "lightredx");
  EXPECT_EQ(Brix::RemoveChars("aAbB", "ab", false), "AB");
  EXPECT_EQ(Brix::RemoveChars("aAbB", "ab", true), "");
  EXPECT_EQ(Brix::RemoveChars("abc", "", false), "abc");
}

// ASCII letters alone fold: a byte above 0x7F never matches another, whatever the locale.
TEST(TStringsTest, ReplaceAllIgnoreCaseTable) {
  struct TCase {
    const char* Text;
    const char* Pattern;
    const char* Replacement;
    const char* Expected;
  };
  // In the second row the match covers the first three characters and the remaining "a%" is
  // copied, giving "%a%a%". Searching the inserted text again would find the same match without
  // end. The bytes 84 and A4 differ by 0x20, as ASCII cases do, so folding by that bit alone would
  // wrongly match them.
  constexpr TCase cases[] = {
      {"%AppName% %appname%", "%APPNAME%", "x", "x x"},
      {"%a%a%", "%A%", "%a%", "%a%a%"},           // the inserted text is not searched again
      {"aaa", "aa", "b", "ba"},                   // left to right, no overlap
      {"\xC3\x84", "\xC3\xA4", "x", "\xC3\x84"},  // "Ä" is no "ä" here
      {"[Z]", "z", "@", "[@]"},
      {"abc", "", "x", "abc"},
      {"", "a", "x", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " / " + c.Pattern);
    EXPECT_EQ(Brix::ReplaceAllIgnoreCase(c.Text, c.Pattern, c.Replacement), c.Expected);
  }
  EXPECT_TRUE(Brix::EqualsIgnoreAsciiCase("Line-END", "line-end"));
  EXPECT_FALSE(Brix::EqualsIgnoreAsciiCase("[", "{"));  // 0x5B and 0x7B differ by 0x20 but are no letters
  EXPECT_FALSE(Brix::EqualsIgnoreAsciiCase("ab", "abc"));
}

TEST(TStringsTest, ShowControlCharsTable) {
  struct TCase {
    std::string_view Text;
    std::string_view Shown;
  };
  using namespace std::string_view_literals;
  // The sv suffix keeps the NUL and what follows it; a plain literal would end at the NUL. C1
  // controls are recognised as the two-byte forms C2 80 to C2 9F, so C2 A0 stays, and so does a
  // bare 9B.
  const TCase cases[] = {
      {"", ""},
      {"plain name.txt", "plain name.txt"},
      {"\x1b[31mred.txt", "?[31mred.txt"},
      {"new\nline\r.txt", "new?line?.txt"},
      {"nul\0x"sv, "nul?x"},
      {"\x01\x1f \x7f~", "?? ?~"},
      {"c1 \xC2\x80 \xC2\x9B[2J \xC2\x9F", "c1 ? ?[2J ?"},                   // one "?" per character, not per byte
      {"\xC2\xA0 \xC3\xA4 \xE2\x80\x8B", "\xC2\xA0 \xC3\xA4 \xE2\x80\x8B"},  // printable, or not a C1 control
      {"lone \x9B \x85 \xC2", "lone \x9B \x85 \xC2"},                        // not valid UTF-8 there: kept
      {"\xFF\xFE", "\xFF\xFE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text));
    EXPECT_EQ(Brix::ShowControlChars(c.Text), c.Shown);
  }
}

}  // namespace
