#include "util/Brix.TextEncoders.h"

#include <algorithm>
#include <charconv>

namespace Brix {

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed sequence at text[pos], or 0 with bad set to the length of the
// maximal ill-formed part there (at least 1), as Unicode recommends for replacement.
//   lead (hex)  second byte  further bytes
//   C2-DF       80-BF
//   E0          A0-BF        80-BF          (no overlong)
//   ED          80-9F        80-BF          (no surrogates)
//   E1-EF       80-BF        80-BF          (the other leads of three bytes)
//   F0          90-BF        80-BF 80-BF    (no overlong)
//   F1-F3       80-BF        80-BF 80-BF
//   F4          80-8F        80-BF 80-BF    (nothing past U+10FFFF)
std::size_t SequenceLength(std::string_view text, std::size_t pos, std::size_t& bad) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    bad = 1;
    return 0;
  }
  const std::size_t available = text.size() - pos;
  for (std::size_t i = 1; i < length; ++i) {
    const bool fits = i < available && (i == 1 ? byte(i) >= low && byte(i) <= high : IsContinuation(byte(i)));
    if (!fits) {
      bad = i;
      return 0;
    }
  }
  return length;
}

// The JSON escape of a byte below 0x20, a quote or a backslash; empty for any other byte.
std::string_view ShortEscape(unsigned char byte) {
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return {};
  }
}

bool NeedsJsonEscape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

}  // namespace

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0, bad = 0;
  while (pos < text.size()) {
    const std::size_t length = SequenceLength(text, pos, bad);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

bool AppendJsonString(std::string& out, std::string_view text) {
  constexpr char HexDigits[] = "0123456789abcdef";
  bool valid = true;
  out.push_back('"');
  std::size_t pos = 0, runStart = 0;
  // Runs of bytes that need nothing are appended whole.
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x80) {
      std::size_t bad = 0;
      const std::size_t length = SequenceLength(text, pos, bad);
      if (length > 0) {
        pos += length;
        continue;
      }
      out.append(text, runStart, pos - runStart);
      out.append(ReplacementCharacter);
      valid = false;
      pos += bad;
      runStart = pos;
      continue;
    }
    if (!NeedsJsonEscape(byte)) {
      ++pos;
      continue;
    }
    out.append(text, runStart, pos - runStart);
    const std::string_view escape = ShortEscape(byte);
    if (!escape.empty()) {
      out.append(escape);
    } else {
      const char unicodeEscape[] = {'\\', 'u', '0', '0', HexDigits[byte >> 4], HexDigits[byte & 0x0F]};
      out.append(unicodeEscape, sizeof unicodeEscape);
    }
    runStart = ++pos;
  }
  out.append(text, runStart, pos - runStart);
  out.push_back('"');
  return valid;
}

void AppendBase64(std::string& out, std::string_view bytes) {
  constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    const char quad[] = {Alphabet[group >> 18], Alphabet[(group >> 12) & 63], Alphabet[(group >> 6) & 63],
                         Alphabet[group & 63]};
    out.append(quad, 4);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return;
  const std::uint32_t group = (at(i) << 16) | (rest == 2 ? at(i + 1) << 8 : 0);
  const char quad[] = {Alphabet[group >> 18], Alphabet[(group >> 12) & 63],
                       rest == 2 ? Alphabet[(group >> 6) & 63] : '=', '='};
  out.append(quad, 4);
}

bool DecodeBase64(std::string_view text, std::string& bytes) {
  const auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (text.size() % 4 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int v = k >= 4 - padding ? 0 : value(text[i + k]);
      if (v < 0) return false;
      group = (group << 6) | static_cast<std::uint32_t>(v);
    }
    bytes.push_back(static_cast<char>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
    if (padding < 1) bytes.push_back(static_cast<char>(group & 0xFF));
  }
  return true;
}

void AppendCsvField(std::string& out, std::string_view field) {
  // A plain test per byte: with find_first_of a row of a 52-byte name took 126 ns, with
  // this 46 ns (bench_output, BM_CsvFile).
  const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
  if (std::none_of(field.begin(), field.end(), special)) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendInt(std::string& out, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

}  // namespace Brix
