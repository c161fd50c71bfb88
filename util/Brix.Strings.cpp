/*
 * Helpers that compare, trim, split, replace and filter text, and that turn numbers into text and
 * back. They work on bytes and fold case for ASCII letters only, so lengths and widths count
 * bytes, not characters. The Trim functions return views into the caller's text, which must
 * outlive them; the other functions that yield text build new strings. The number formatters share
 * Magnitude and DecimalText, so the sign is handled apart from the digits.
 */
#include "util/Brix.Strings.h"

#include <charconv>
#include <cstddef>

namespace Brix {

namespace {

// Counts all control characters up to the space, NUL included; the cast keeps UTF-8 bytes from
// 0x80 up from passing as negative values.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The largest 64-bit value has 20 digits, so the buffer always suffices and the result's error
// code needs no check.
std::string DecimalText(std::uint64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

// Works on the magnitude as unsigned, so the most negative value needs no special case.
std::string GroupedText(bool negative, std::uint64_t magnitude, char sep) {
  const std::string digits = DecimalText(magnitude);
  std::string text;
  text.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) text += '-';
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where a multiple of three digits is left: 1234567 gets one before the 2 (6
    // left) and the 5 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) text += sep;
    text += digits[i];
  }
  return text;
}

// Negates in unsigned arithmetic, which wraps: the lowest int64 gives 2^63, where -value would
// overflow.
std::uint64_t Magnitude(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  return value < 0 ? 0 - bits : bits;
}

// Knows digits up to base 16 and gives -1 for others; the caller checks the digit against its
// base.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
  return ignoreCase ? EqualsIgnoreAsciiCase(a, b) : a == b;
}

}  // namespace

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// One pass from the left that never looks into what it has put in: "aaa" with "aa" replaced by "b"
// gives "ba". An empty pattern matches nowhere, so the text comes back unchanged.
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view pattern, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!pattern.empty() && text.size() - i >= pattern.size() &&
        EqualsIgnoreAsciiCase(text.substr(i, pattern.size()), pattern)) {
      out += replacement;
      i += pattern.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return TrimRight(text);
}

std::string_view Trim(std::string_view text, std::string_view chars) {
  const auto first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  // The search from the back must succeed, since first has already found a character to keep.
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string IntToGroupedStr(std::int32_t value, char sep) {
  return IntToGroupedStr(static_cast<std::int64_t>(value), sep);
}

std::string IntToGroupedStr(std::int64_t value, char sep) { return GroupedText(value < 0, Magnitude(value), sep); }

// Below 1024 the exact count is given, a single digit with a space before it to take two places;
// above, two decimals of the largest unit that fits, GB at most.
std::string FileSizeToStr(std::int64_t size, std::string_view bytesSuffix) {
  const std::uint64_t bytes = Magnitude(size);
  std::string text = size < 0 ? "-" : "";
  if (bytes < 1024) {
    if (bytes < 10) text += ' ';
    text += DecimalText(bytes);
    text += bytesSuffix;
    return text;
  }
  // Integer arithmetic instead of a double: a double holds only 53 bits, so sizes
  // near 2^63 would be rounded before they are divided.
  std::uint64_t unit = 1ULL << 30;
  std::string_view unitName = " GB";
  if (bytes < (1ULL << 20)) {
    unit = 1ULL << 10;
    unitName = " KB";
  } else if (bytes < (1ULL << 30)) {
    unit = 1ULL << 20;
    unitName = " MB";
  }
  // Whole units and the rest are scaled apart, because bytes * 100 could overflow. Adding half a
  // unit rounds to nearest: 1536 bytes give 100 + (51200 + 512) / 1024 = 150, shown as 1.50 KB.
  const std::uint64_t hundredths = bytes / unit * 100 + (bytes % unit * 100 + unit / 2) / unit;
  text += DecimalText(hundredths / 100);
  text += '.';
  text += static_cast<char>('0' + hundredths % 100 / 10);
  text += static_cast<char>('0' + hundredths % 10);
  text += unitName;
  return text;
}

// Reads blanks, a sign, a base prefix and digits, in that order; anything after the digits, a
// blank too, fails. value is written only on success. "$1F" gives 1 * 16 + 15 = 31.
bool TryParseByte(std::string_view text, std::uint8_t& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size()) {
    const char c = text[i];
    if (c == '$' || c == 'x' || c == 'X') {
      base = 16;
      i += 1;
    } else if (c == '%') {
      base = 2;
      i += 1;
    } else if (c == '&') {
      base = 8;
      i += 1;
    } else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      base = 16;
      i += 2;
    }
  }
  if (i == text.size()) return false;  // no digits at all
  unsigned number = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0 || digit >= base) return false;
    // Past 255 the literal fails whatever follows; stop growing so nothing overflows.
    if (number <= 255) number = number * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  // A minus is accepted before zero only: "-0" gives 0, "-1" fails.
  if (number > 255 || (negative && number != 0)) return false;
  value = static_cast<std::uint8_t>(number);
  return true;
}

std::string UIntToStr(std::uint32_t value) { return DecimalText(value); }

std::string PadLeft(std::string_view text, std::int32_t minLen, char fill) {
  std::string result;
  // The sign is tested before the cast, which would turn a negative minLen into a huge length.
  // Text already long enough is never cut.
  if (minLen > 0 && text.size() < static_cast<std::size_t>(minLen)) {
    result.assign(static_cast<std::size_t>(minLen) - text.size(), fill);
  }
  result += text;
  return result;
}

// Empty pieces are kept except at the end: "a,,b," split at "," gives "a", "", "b". Empty text
// gives no pieces, and an empty delimiter gives the whole text as one.
TStringArray SplitStr(std::string_view text, std::string_view delim) {
  TStringArray pieces;
  if (!delim.empty()) {
    for (std::size_t at = text.find(delim); at != std::string_view::npos; at = text.find(delim)) {
      pieces.emplace_back(text.substr(0, at));
      text.remove_prefix(at + delim.size());
    }
  }
  if (!text.empty()) pieces.emplace_back(text);
  return pieces;
}

std::string TrimUpper(std::string_view text) {
  std::string upper(Trim(text));
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

// A single pass, so a match formed by a removal stays: "aabb" without "ab" gives "ab".
std::string RemoveAll(std::string_view text, std::string_view sub, bool ignoreCase) {
  if (sub.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.size() - i >= sub.size() && SameText(text.substr(i, sub.size()), sub, ignoreCase)) {
      i += sub.size();
    } else {
      result += text[i++];
    }
  }
  return result;
}

std::string RemoveChars(std::string_view text, std::string_view chars, bool ignoreCase) {
  std::string result(text);
  // One pass over the text for each character of chars, the character serving as a one-byte
  // substring.
  for (const char c : chars) result = RemoveAll(result, std::string_view(&c, 1), ignoreCase);
  return result;
}

std::string ShowControlChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // C1 controls are C2 80 to C2 9F in UTF-8; a lone byte 80 to 9F is no character.
    const bool c1 = c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if (c < 0x20 || c == 0x7F || c1) {
      out += '?';
      // Skips the second byte of a C1 control, so that the pair yields one '?' and no stray byte.
      if (c1) ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace Brix
