// platform/win32/WinSupport.cpp: text conversion, error texts and path forms of the Win32 body.
#include "platform/win32/WinSupport.h"

#include <cstdint>

namespace Platform::Win32 {

namespace {

constexpr wchar_t ReplacementChar = 0xFFFD;

// Length of the sequence a lead byte starts and the smallest code point it may encode;
// 0 for a byte that cannot start one (a continuation byte, C0, C1, F5-FF).
struct TLead {
  std::size_t Length;
  char32_t Bits;
  char32_t Minimum;
};

TLead ReadLead(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return {2, c & 0x1Fu, 0x80};
  if (c >= 0xE0 && c <= 0xEF) return {3, c & 0x0Fu, 0x800};
  if (c >= 0xF0 && c <= 0xF4) return {4, c & 0x07u, 0x10000};
  return {0, 0, 0};
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::wstring Widen(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<wchar_t>(c));
      ++i;
      continue;
    }
    const TLead lead = ReadLead(c);
    bool valid = lead.Length != 0 && i + lead.Length <= utf8.size();
    char32_t cp = lead.Bits;
    for (std::size_t k = 1; valid && k < lead.Length; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      valid = IsContinuation(b);
      cp = (cp << 6) | (b & 0x3Fu);
    }
    if (!valid || cp < lead.Minimum || cp > 0x10FFFF) {
      out.push_back(ReplacementChar);  // one replacement per byte that starts no character
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(cp));  // a three-byte surrogate comes back as itself
    }
    i += lead.Length;
  }
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::size_t IncompleteUtf8Tail(std::string_view text) {
  // Walk back over at most three continuation bytes to the byte that leads them.
  std::size_t continuations = 0;
  while (continuations < 3 && continuations < text.size() &&
         IsContinuation(static_cast<unsigned char>(text[text.size() - 1 - continuations])))
    ++continuations;
  if (continuations == text.size()) return 0;
  const TLead lead = ReadLead(static_cast<unsigned char>(text[text.size() - 1 - continuations]));
  const std::size_t tail = continuations + 1;
  return lead.Length > tail ? tail : 0;
}

std::string ErrorText(DWORD code) {
  wchar_t buffer[512];
  // MAX_WIDTH_MASK joins a message of several lines into one.
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
  DWORD length = ::FormatMessageW(flags, nullptr, code, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  while (length > 0 && (buffer[length - 1] <= L' ')) --length;
  if (length > 0 && buffer[length - 1] == L'.') --length;  // the message becomes part of a sentence
  while (length > 0 && (buffer[length - 1] <= L' ')) --length;
  if (length == 0) return "Error " + std::to_string(code);
  return Narrow(std::wstring_view(buffer, length));
}

std::wstring FullPathName(const std::wstring& path) {
  // Asked for the size first; the answer may grow in between if the current directory changes.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0) return {};
    if (length < needed) {
      full.resize(length);
      return full;
    }
  }
  return {};
}

std::wstring ToOsPath(std::string_view path) {
  std::wstring wide = Widen(path);
  // CreateDirectoryW has the tightest classic limit (MAX_PATH less room for an 8.3 name).
  constexpr std::size_t classicLimit = MAX_PATH - 12;
  if (wide.size() < classicLimit || StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
  // The marker turns off the OS's own normalisation, so the path is made absolute,
  // with "\" only and without "." and ".." components, first.
  const std::wstring full = FullPathName(wide);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return wide;
}

}  // namespace Platform::Win32
