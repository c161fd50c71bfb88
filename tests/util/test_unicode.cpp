// Tests of util/Brix.Unicode: the simple lower-case mapping, characters by the mask's
// definition, lower-casing of UTF-8 text and the name order.
#include "util/Brix.Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Brix::CompareNamesForOrder;
using Brix::LowerUtf8;
using Brix::OrderKey;
using Brix::SimpleLower;
using Brix::Utf8CharLength;

std::string Hex(std::string_view text) {
  std::string out;
  char buf[4];
  for (unsigned char c : text) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

std::string Utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
  return out;
}

std::size_t CountChars(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += Utf8CharLength(text, pos)) ++n;
  return n;
}

TEST(TUnicodeTest, SimpleLowerTable) {
  struct TCase {
    char32_t Cp, Lower;
  };
  constexpr TCase cases[] = {
      {U'A', U'a'},       {U'Z', U'z'},         {U'a', U'a'},       {U'@', U'@'},         {U'[', U'['},
      {U'I', U'i'},       {0xC0, 0xE0},         {0xDE, 0xFE},       {0xD7, 0xD7},         {0xDF, 0xDF},
      {0x100, 0x101},     {0x101, 0x101},       {0x130, 0x69},  // full mapping is i + U+0307; the simple one is i
      {0x178, 0xFF},      {0x1C4, 0x1C6},       {0x1C5, 0x1C6},     {0x23A, 0x2C65},      {0x391, 0x3B1},
      {0x3A3, 0x3C3},     {0x3F4, 0x3B8},       {0x416, 0x436},     {0x345, 0x345},       {0x10A0, 0x2D00},
      {0x13A0, 0xAB70},   {0xAB70, 0xAB70},     {0x1C90, 0x10D0},   {0x1E9E, 0xDF},       {0x1F88, 0x1F80},
      {0x2126, 0x3C9},    {0x212A, 0x6B},       {0x212B, 0xE5},     {0x2160, 0x2170},     {0x24B6, 0x24D0},
      {0x2C6F, 0x250},    {0xA7AE, 0x26A},      {0xFF21, 0xFF41},   {0xFF3A, 0xFF5A},     {0x10400, 0x10428},
      {0x10570, 0x10597}, {0x10C80, 0x10CC0},   {0x16E40, 0x16E60}, {0x1E900, 0x1E922},   {0x1E921, 0x1E943},
      {0x1E922, 0x1E922}, {0x10FFFF, 0x10FFFF}, {0xD800, 0xD800},   {0x110000, 0x110000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("U+" + std::to_string(std::uint32_t(c.Cp)));
    EXPECT_EQ(std::uint32_t(SimpleLower(c.Cp)), std::uint32_t(c.Lower));
  }
}

// Over every code point: lower-casing is idempotent, yields a scalar value, and the
// UTF-8 path agrees with the code point path (decoding, table, encoding together).
TEST(TUnicodeTest, EveryCodePointRoundTrips) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const char32_t low = SimpleLower(cp);
    const bool ok = low <= 0x10FFFF && !(low >= 0xD800 && low <= 0xDFFF) && SimpleLower(low) == low &&
                    LowerUtf8(Utf8(cp)) == Utf8(low);
    if (!ok) {
      ADD_FAILURE() << "U+" << std::hex << std::uint32_t(cp) << " -> U+" << std::uint32_t(low);
      break;
    }
  }
}

TEST(TUnicodeTest, Utf8CharLengthTable) {
  struct TCase {
    std::string_view Text;
    std::size_t Pos, Expected;
  };
  const TCase cases[] = {
      {"", 0, 0},
      {"a", 0, 1},
      {"a", 1, 0},  // at the end
      {"a", 5, 0},  // past the end
      {"a\xC3\xA9", 1, 2},
      {"\xC3\xA9", 1, 1},  // a continuation byte on its own
      {"\xC3", 0, 1},      // lead byte at the end
      {"\xC3"
       "A",
       0, 1},              // lead byte without its continuation
      {"\xC0\x80", 0, 2},  // overlong, still one character by this definition
      {"\xDF\xBF", 0, 2},
      {"\xE2\x82\xAC", 0, 3},
      {"\xE2\x82", 0, 1},
      {"\xE2\x82"
       "A",
       0, 1},
      {"\xED\xA0\x80", 0, 3},  // a surrogate's form
      {"\xF0\x9F\x98\x80", 0, 4},
      {"\xF0\x9F\x98", 0, 1},
      {"\xF7\xBF\xBF\xBF", 0, 4},
      {"\xF8\x80\x80\x80", 0, 1},  // F8-FF lead nothing
      {"\xFF", 0, 1},
      {"\x80\x80", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.Text) + "@" + std::to_string(c.Pos));
    EXPECT_EQ(Utf8CharLength(c.Text, c.Pos), c.Expected);
  }
}

TEST(TUnicodeTest, LowerUtf8Table) {
  struct TCase {
    std::string_view Text, Expected;
  };
  const TCase cases[] = {
      {"", ""},
      {"ABC xyz 09_[]", "abc xyz 09_[]"},
      {"ÄÖÜ", "äöü"},
      {"ΣΑΔ Жук", "σαδ жук"},
      {"İstanbul", "istanbul"},
      {"\xE2\x84\xAA"
       "elvin",
       "kelvin"},            // KELVIN SIGN: 3 bytes become 1
      {"STRAẞE", "straße"},  // U+1E9E: 3 bytes become 2
      {"Ⱥ", "ⱥ"},            // U+023A: 2 bytes become 3
      {"𐐀𐐁", "𐐨𐐩"},
      {"A\xFF"
       "B",
       "a\xFF"
       "b"},                     // stray bytes kept
      {"\xC1\x81", "\xC1\x81"},  // overlong "A" is not lowered
      {"\xC0\x80"
       "A",
       "\xC0\x80"
       "a"},
      {"\xED\xA0\x80"
       "A",
       "\xED\xA0\x80"
       "a"},                                     // surrogate
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},  // above U+10FFFF
      {"\xF5\x80\x80\x80", "\xF5\x80\x80\x80"},
      {"\xC3", "\xC3"},  // truncated "Ä"
      {"\xC3"
       "A",
       "\xC3"
       "a"},
      {"\xE0\x80\xC4\xB0",
       "\xE0\x80"
       "i"},  // stray lead, stray continuation, U+0130
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.Text));
    const std::string low = LowerUtf8(c.Text);
    EXPECT_EQ(Hex(low), Hex(c.Expected));
    EXPECT_EQ(CountChars(low), CountChars(c.Text));
    EXPECT_EQ(OrderKey(c.Text), low);
    std::string key = "K";  // appended after what the buffer holds, which stays as it is
    Brix::AppendOrderKey(c.Text, key);
    std::string expected = "K";
    expected += c.Expected;
    EXPECT_EQ(Hex(key), Hex(expected));
  }
}

// Size (bytes after lowering) and Length (bytes taken from the text) differ when the
// lower case has another length; the matcher steps by Length.
TEST(TUnicodeTest, LowerUtf8CharAtTable) {
  struct TCase {
    std::string_view Text;
    std::size_t Pos;
    std::string_view Lower;
    std::size_t Length;
  };
  const TCase cases[] = {
      {"xA", 1, "a", 1},
      {"\xE2\x84\xAA", 0, "k", 3},
      {"\xC8\xBA", 0, "\xE2\xB1\xA5", 2},
      {"\xC3\x89t\xC3\xA9", 3, "\xC3\xA9", 2},
      {"\xC3", 0, "\xC3", 1},
      {"ab", 2, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.Text) + "@" + std::to_string(c.Pos));
    const Brix::TLowerChar low = Brix::LowerUtf8CharAt(c.Text, c.Pos);
    EXPECT_EQ(Hex(low.View()), Hex(c.Lower));
    EXPECT_EQ(low.Length, c.Length);
  }
}

// Names in the order the program lists them; the comment says why each follows the last.
const std::vector<std::string> OrderedNames = {
    "a",
    "a b",  // prefix first; then " " < "." < "_" < "b" by code point
    "a.b",
    "a_b",
    "Ab",  // "Ab" and "ab" are equal without case: raw bytes decide
    "ab",
    "ALPHA",
    "alpha",
    "Beta",
    "beta",
    "E",
    "f",
    "Ix",
    "ix",
    "\xC4\xB0x",     // U+0130 lowers to "i" too; its raw bytes come last
    "\xE2\x84\xAA",  // KELVIN SIGN lowers to "k"
    "ka",
    "zz",
    "\x80",  // a stray byte sorts by its value
    "\xC3\x84"
    "b",  // "Äb" == "äb" without case
    "\xC3\xA4"
    "b",
    "\xC3\xA9",      // "é"
    "\xC8\xBA",      // U+023A lowers to U+2C65
    "\xE2\xB1\xA5",  // U+2C65
    "\xE2\xB1\xA5"
    "a",
    "\xE2\xB1\xA6",      // U+2C66
    "\xF0\x90\x90\x80",  // U+10400, lowers to U+10428
    "\xF0\x90\x90\xA8",
    "\xFF",
};

TEST(TUnicodeTest, SortingByComparatorAndByKeyGiveTheListedOrder) {
  std::vector<std::string> byCompare(OrderedNames.rbegin(), OrderedNames.rend());
  std::sort(byCompare.begin(), byCompare.end(),
            [](const std::string& a, const std::string& b) { return CompareNamesForOrder(a, b) < 0; });
  EXPECT_EQ(byCompare, OrderedNames);

  std::vector<std::pair<std::string, std::string>> keyed;
  for (auto it = OrderedNames.rbegin(); it != OrderedNames.rend(); ++it) keyed.emplace_back(OrderKey(*it), *it);
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> byKey;
  for (const auto& k : keyed) byKey.push_back(k.second);
  EXPECT_EQ(byKey, OrderedNames);
}

// Every pair, including pairs that diverge after an ASCII prefix or inside a character
// whose lower case has a different byte length, compares as the keys do.
TEST(TUnicodeTest, CompareAgreesWithKeysOnEveryPair) {
  std::vector<std::string> names = OrderedNames;
  for (const auto& n : OrderedNames) names.push_back("abc" + n);
  names.push_back(
      "ABC\xC8\xBA"
      "z");
  names.push_back(
      "abc\xE2\xB1\xA5"
      "y");
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& a : names) {
    for (const auto& b : names) {
      SCOPED_TRACE(Hex(a) + "vs " + Hex(b));
      const auto keyA = std::make_pair(OrderKey(a), a), keyB = std::make_pair(OrderKey(b), b);
      const int expected = keyA < keyB ? -1 : (keyB < keyA ? 1 : 0);
      ASSERT_EQ(sign(CompareNamesForOrder(a, b)), expected);
    }
  }
}

}  // namespace
