// util/Brix.Strings.h: small text helpers shared by every module (pure functions).
// Numbers with digit grouping, sizes with units, a small-integer parser, padding,
// splitting and character removal. Locale-free: the output never depends on the
// user's settings. Lengths and positions count bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brix {

// ASCII letters folded, every other byte unchanged, whatever the locale: the one case
// folding of option names, placeholders, drive letters and the ASCII fast paths of the
// mask matcher and the name order (Brix.Unicode.h folds the rest of Unicode).
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr unsigned char AsciiLower(unsigned char b) {
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// a and b equal with ASCII letters folded.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Every occurrence of pattern (ASCII letters folded), found left to right; the inserted
// text is not searched again.  ("%a%b", "%A%", "x") -> "xb"
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view pattern, std::string_view replacement);

// The line end of every generated multi-line text; split at it before display.
inline constexpr std::string_view ENDL = "\r\n";

using TStringArray = std::vector<std::string>;

// Removes every character with a code from 0 to 32 at both ends / at the end.
std::string_view Trim(std::string_view text);
std::string_view TrimRight(std::string_view text);
// Removes every byte of chars at both ends.  (" \ta\x01 ", " \t") -> "a\x01"
std::string_view Trim(std::string_view text, std::string_view chars);

// Decimal text with sep between groups of three digits, counted from the right.
//   0 -> "0"   999 -> "999"   1000 -> "1 000"   -1234567 -> "-1 234 567"
std::string IntToGroupedStr(std::int32_t value, char sep);
std::string IntToGroupedStr(std::int64_t value, char sep);

// A byte count for people: whole bytes below 1024 (at least two characters wide,
// then bytesSuffix), else KB, MB or GB with two decimals rounded to the nearest
// (an exact half rounds up). Exact for every 64-bit size; never a comma.
//   5 -> " 5 bytes"   1023 -> "1023 bytes"   1536 -> "1.50 KB"
//   1048575 -> "1024.00 KB"   5 TiB -> "5120.00 GB"   -2048 -> "-2.00 KB"   -1 -> "- 1 bytes"
std::string FileSizeToStr(std::int64_t size, std::string_view bytesSuffix);

// Reads an integer literal from 0 to 255 into value; false (value untouched) otherwise.
// Form: spaces/tabs, optional sign, optional base prefix ("$", "x", "X", "0x", "0X" hex;
// "%" binary; "&" octal), then one or more digits and nothing after them.
//   " 7" -> 7   "0x0A" -> 10   "%11111111" -> 255   "-0" -> 0   "256", "-1", "255 ", "$" -> false
bool TryParseByte(std::string_view text, std::uint8_t& value);

// Plain decimal text.
std::string UIntToStr(std::uint32_t value);

// text preceded by fill up to minLen bytes; unchanged when already that long.
std::string PadLeft(std::string_view text, std::int32_t minLen, char fill);

// The pieces between occurrences of delim. An empty text gives no piece; a trailing
// delimiter gives no empty last piece; an empty delim is never found.
//   "a\r\nb" -> {"a","b"}   "\r\na" -> {"","a"}   "a\r\n\r\nb" -> {"a","","b"}   "a\r\n" -> {"a"}
TStringArray SplitStr(std::string_view text, std::string_view delim);

// ASCII letters a-z made upper case (no other byte changes), then Trim.
std::string TrimUpper(std::string_view text);

// text without the non-overlapping occurrences of sub found left to right (the result
// is not searched again: "aabb" less "ab" is "ab"). ignoreCase folds ASCII letters only.
std::string RemoveAll(std::string_view text, std::string_view sub, bool ignoreCase);

// RemoveAll applied once for each byte of chars, in order.
std::string RemoveChars(std::string_view text, std::string_view chars, bool ignoreCase);

// text as a terminal may show it: every control character (U+0000-U+001F, U+007F, and
// U+0080-U+009F where text is valid UTF-8 there) becomes one "?", so that a file name can
// neither move the cursor nor change colours nor split a line. Other bytes are kept.
//   "\x1b[31mred" -> "?[31mred"   "a\nb" -> "a?b"   "\xC2\x9B" -> "?"   "\x9B", "\xC2\xA0" kept
std::string ShowControlChars(std::string_view text);

}  // namespace Brix
