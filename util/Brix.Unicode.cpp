// util/Brix.Unicode.cpp: the lower-case table lookup, UTF-8 decoding by character and
// the name order built on them.
#include "util/Brix.Unicode.h"

#include <algorithm>
#include <cstring>

#include "util/Brix.Strings.h"

namespace Brix {

namespace {

#include "util/Brix.UnicodeTables.inc"

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes a lead byte asks for (C0-DF: 2, E0-EF: 3, F0-F7: 4); 1 for any other byte.
constexpr std::size_t LeadLength(unsigned char b) {
  if (b >= 0xC0 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF7) return 4;
  return 1;
}

constexpr char32_t InvalidCodePoint = 0xFFFFFFFF;

// The code point of a character of length len at p, or InvalidCodePoint when the bytes
// are no valid UTF-8 encoding (a stray byte, an overlong form, a surrogate, > U+10FFFF).
char32_t DecodeChar(const unsigned char* p, std::size_t len) {
  switch (len) {
    case 1:
      return p[0] < 0x80 ? p[0] : InvalidCodePoint;
    case 2: {
      const char32_t cp = (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
      return cp >= 0x80 ? cp : InvalidCodePoint;
    }
    case 3: {
      const char32_t cp = (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? cp : InvalidCodePoint;
    }
    default: {
      const char32_t cp = (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                          (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      return cp >= 0x10000 && cp <= 0x10FFFF ? cp : InvalidCodePoint;
    }
  }
}

std::uint8_t EncodeChar(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = char(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (cp >> 18));
  out[1] = char(0x80 | ((cp >> 12) & 0x3F));
  out[2] = char(0x80 | ((cp >> 6) & 0x3F));
  out[3] = char(0x80 | (cp & 0x3F));
  return 4;
}

// Hands out the lower-cased bytes of a text one chunk (character) at a time.
class TLowerBytes {
public:
  TLowerBytes(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}
  bool AtEnd() const { return offset_ == chunk_.Size && pos_ >= text_.size(); }
  // The rest of the current chunk; refills it when used up (not at the end).
  std::string_view Pending() {
    if (offset_ == chunk_.Size) {
      chunk_ = LowerUtf8CharAt(text_, pos_);
      pos_ += chunk_.Length;
      offset_ = 0;
    }
    return chunk_.View().substr(offset_);
  }
  void Consume(std::size_t count) { offset_ += count; }

private:
  std::string_view text_;
  std::size_t pos_;
  TLowerChar chunk_;
  std::size_t offset_ = 0;
};

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

char32_t SimpleLower(char32_t cp) {
  if (cp < 0x80) return AsciiLower(static_cast<unsigned char>(cp));
  if (cp >= LowerLimit) return cp;
  const unsigned block = LowerStage1[cp >> LowerBlockShift];
  const unsigned index = LowerStage2[(block << LowerBlockShift) | (cp & ((1u << LowerBlockShift) - 1))];
  return char32_t(std::int32_t(cp) + LowerDeltas[index]);
}

std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const std::size_t len = LeadLength(static_cast<unsigned char>(text[pos]));
  if (len == 1 || text.size() - pos < len) return 1;
  for (std::size_t i = 1; i < len; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
  }
  return len;
}

TLowerChar LowerUtf8CharAt(std::string_view text, std::size_t pos) {
  TLowerChar result;
  const std::size_t len = Utf8CharLength(text, pos);
  if (len == 0) return result;  // at the end: an empty character
  result.Length = std::uint8_t(len);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data() + pos);
  const char32_t cp = DecodeChar(p, len);
  if (cp == InvalidCodePoint) {
    std::memcpy(result.Bytes, p, len);
    result.Size = std::uint8_t(len);
  } else {
    result.Size = EncodeChar(SimpleLower(cp), result.Bytes);
  }
  return result;
}

void AppendOrderKey(std::string_view name, std::string& key) {
  for (std::size_t pos = 0; pos < name.size();) {
    // A run of ASCII is copied at once and lowered in place: it needs no decoding.
    std::size_t end = pos;
    while (end < name.size() && static_cast<unsigned char>(name[end]) < 0x80) ++end;
    if (end > pos) {
      const std::size_t at = key.size();
      key.append(name.data() + pos, end - pos);
      for (std::size_t i = at; i < key.size(); ++i) key[i] = AsciiLower(key[i]);
      pos = end;
      continue;
    }
    const TLowerChar lower = LowerUtf8CharAt(name, pos);
    key.append(lower.View());
    pos += lower.Length;
  }
}

std::string OrderKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  AppendOrderKey(name, key);
  return key;
}

// The order's key is the text lower-cased character by character.
std::string LowerUtf8(std::string_view text) { return OrderKey(text); }

int CompareNamesForOrder(std::string_view a, std::string_view b) {
  // Compares OrderKey(a) with OrderKey(b) bytewise without building them; the common
  // all-ASCII prefix needs no decoding.
  std::size_t pos = 0;
  for (const std::size_t n = std::min(a.size(), b.size()); pos < n; ++pos) {
    const auto ca = static_cast<unsigned char>(a[pos]), cb = static_cast<unsigned char>(b[pos]);
    if (ca >= 0x80 || cb >= 0x80) break;
    if (AsciiLower(ca) != AsciiLower(cb)) return AsciiLower(ca) < AsciiLower(cb) ? -1 : 1;
  }
  TLowerBytes left(a, pos), right(b, pos);
  while (!left.AtEnd() && !right.AtEnd()) {
    const std::string_view l = left.Pending(), r = right.Pending();
    const std::size_t n = std::min(l.size(), r.size());
    if (const int c = std::memcmp(l.data(), r.data(), n); c != 0) return Sign(c);
    left.Consume(n);
    right.Consume(n);
  }
  if (!left.AtEnd()) return 1;
  if (!right.AtEnd()) return -1;
  return Sign(a.compare(b));
}

void AppendUtf8Char(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, EncodeChar(cp, bytes));
}

}  // namespace Brix
