#include "util/Brix.TextEncoders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace std::string_literals;

struct TJsonCase {
  std::string Input;
  std::string Expected;  // with the quotes
  bool Valid;
};

// Bad input yields one U+FFFD (EF BF BD) for each longest part that could still have begun a valid
// character. E2 82 is such a beginning and gives one, but ED cannot be followed by A0, so ED A0 80
// gives three.
const TJsonCase JsonCases[] = {
    {"", "\"\"", true},
    {"src/a.c", "\"src/a.c\"", true},
    {"a\"b\\c", "\"a\\\"b\\\\c\"", true},
    {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\"", true},
    {"\x01\x1f", "\"\\u0001\\u001f\"", true},
    {"\x7f", "\"\x7f\"", true},                                    // DEL needs no escape
    {"/", "\"/\"", true},                                          // nor does a solidus
    {"\xE2\x80\xA8\xE2\x80\xA9", "\"\xE2\x80\xA8\xE2\x80\xA9\"", true},  // U+2028, U+2029 kept
    {"\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\"", true},  // é and an emoji
    {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\"", true},            // U+10FFFF, the last
    {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\"", false},
    {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", false},           // overlong NUL: two parts
    {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},  // a surrogate
    {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},  // past U+10FFFF
    {"\xE2\x82", "\"\xEF\xBF\xBD\"", false},                        // truncated at the end: one part
    {"\xE2\x82x", "\"\xEF\xBF\xBDx\"", false},                      // truncated before ASCII
    {"\xF0\x9F\x98\"", "\"\xEF\xBF\xBD\\\"\"", false},              // truncated before a quote
    {"\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", false},           // lone continuation bytes
};

TEST(TTextEncodersTest, JsonStringTable) {
  for (const auto& c : JsonCases) {
    SCOPED_TRACE(testing::PrintToString(c.Input));
    // Text already in the string must survive, which shows that the encoder appends.
    std::string out = "prefix:";
    EXPECT_EQ(Brix::AppendJsonString(out, c.Input), c.Valid);
    EXPECT_EQ(out, "prefix:" + c.Expected);
    // The validity check and the encoder's result must agree on each row.
    EXPECT_EQ(Brix::IsValidUtf8(c.Input), c.Valid);
  }
}

// Every single byte: an escape below 0x20, itself up to 0x7F, U+FFFD from 0x80 on.
TEST(TTextEncodersTest, JsonStringEveryByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    // Count and character build a one-byte string even for NUL, where a C string would be empty.
    const std::string input(1, static_cast<char>(b));
    std::string out;
    const bool valid = Brix::AppendJsonString(out, input);
    EXPECT_EQ(valid, b < 0x80);
    if (b < 0x20) {
      // Index 1 is the first character after the opening quote; the exact escapes are left to the
      // table.
      EXPECT_EQ(out[1], '\\');
    } else if (b == '"' || b == '\\') {
      EXPECT_EQ(out, "\"\\"s + static_cast<char>(b) + "\"");
    } else if (b < 0x80) {
      EXPECT_EQ(out, "\"" + input + "\"");
    } else {
      EXPECT_EQ(out, "\"\xEF\xBF\xBD\"");
    }
  }
}

TEST(TTextEncodersTest, Base64Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xFF\xFE\xFD", "//79"}, {"\x00\x01"s, "AAE="}, {"a\xFF" "b", "Yf9i"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    std::string out = "x";
    Brix::AppendBase64(out, input);
    EXPECT_EQ(out, "x" + expected);
    std::string decoded = "stale";
    EXPECT_TRUE(Brix::DecodeBase64(expected, decoded));
    EXPECT_EQ(decoded, input);
  }
  // Only the padded form of the standard alphabet.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm-v", "=AAA"}) {
    std::string decoded;
    EXPECT_FALSE(Brix::DecodeBase64(bad, decoded)) << bad;
  }
}

// A quote inside is doubled and forces outer quotes, so a single quote becomes four. An empty
// field stays empty, without quotes.
TEST(TTextEncodersTest, CsvFieldTable) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a b;c\t", "a b;c\t"},  // only comma, quote, CR and LF force quotes
      {"a,b", "\"a,b\""},
      {"a\"b", "\"a\"\"b\""},
      {"\"", "\"\"\"\""},
      {"a\rb", "\"a\rb\""},
      {"a\nb", "\"a\nb\""},
      {"\xFF\xFE", "\xFF\xFE"},  // bytes kept as they are
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    std::string out;
    Brix::AppendCsvField(out, input);
    EXPECT_EQ(out, expected);
  }
}

// Digits are written without grouping. The minimum is a case of its own, as its magnitude exceeds
// the maximum by one.
TEST(TTextEncodersTest, IntTable) {
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "0"}, {-1, "-1"}, {1000000, "1000000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& [value, expected] : cases) {
    std::string out;
    Brix::AppendInt(out, value);
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
