// Fuzzes the colour markup writer with any text. On an output that is no terminal the
// bytes written must be exactly the text with its complete tag pairs removed, by the
// rules of console/Brix.Console.h re-stated below, and no escape byte the text did not
// hold; on a terminal the same text must come out once the colour sequences are taken
// out, and every sequence must be one the colour mapping can produce.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/Brix.Console.h"
#include "tests/support/ConsoleCapture.h"

namespace {

constexpr std::string_view OpenTag = "<color=";
constexpr std::string_view CloseTag = "</color>";

// The text a redirected output receives, worked out from the front of the text.
std::string Stripped(std::string_view text) {
  const std::size_t open = text.find(OpenTag);
  if (open == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, open));
  const std::string_view afterOpen = text.substr(open + OpenTag.size());
  const std::size_t tagEnd = afterOpen.find('>');
  if (tagEnd == std::string_view::npos) return out + std::string(afterOpen);  // only "<color=" goes
  const std::string_view afterTag = afterOpen.substr(tagEnd + 1);
  const std::size_t close = afterTag.find(CloseTag);
  if (close == std::string_view::npos) return out + Stripped(afterTag);  // the tag alone goes
  return out + std::string(afterTag.substr(0, close)) + Stripped(afterTag.substr(close + CloseTag.size()));
}

bool IsProducibleSgr(int n) {
  return n == 0 || (n >= 30 && n <= 37) || (n >= 90 && n <= 97) || (n >= 40 && n <= 47) || (n >= 100 && n <= 107);
}

// The terminal's bytes without their SGR sequences; false when a sequence is malformed
// or one no colour maps to.
bool WithoutSgr(std::string_view bytes, std::string& text) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] != '\x1b') {
      text += bytes[i++];
      continue;
    }
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return false;
    std::size_t j = i + 2;
    int value = 0;
    while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9' && j - i < 6) value = value * 10 + (bytes[j++] - '0');
    if (j == i + 2 || j >= bytes.size() || bytes[j] != 'm' || !IsProducibleSgr(value)) return false;
    i = j + 1;
  }
  return true;
}

[[noreturn]] void Fail(const char* what, std::string_view text, std::string_view got, std::string_view expected) {
  auto dump = [](const char* label, std::string_view bytes) {
    std::fprintf(stderr, "  %s (%zu bytes): ", label, bytes.size());
    for (const char c : bytes) std::fprintf(stderr, "%02X ", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
  };
  std::fprintf(stderr, "markup writer: %s\n", what);
  dump("text", text);
  dump("written", got);
  dump("expected", expected);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string expected = Stripped(text);

  std::string redirected;
  {
    TestSupport::TConsoleCapture capture(false);
    Brix::WriteTaggedText(text);
    redirected = capture.Take();
    Brix::WriteTaggedTextLine(text);
    if (capture.Take() != expected + "\n") Fail("a written line differs from the text", text, redirected, expected);
  }
  const auto escapes = [](std::string_view s) { return std::count(s.begin(), s.end(), '\x1b'); };
  if (escapes(text) == 0 && escapes(redirected) != 0)
    Fail("an escape byte reached a redirected output", text, redirected, expected);
  if (redirected != expected) Fail("the redirected output differs from the stripped text", text, redirected, expected);

  std::string terminal;
  {
    TestSupport::TConsoleCapture capture(true);
    Brix::WriteTaggedText(text);
    terminal = capture.Take();
    if (Brix::CurrentAttributes() != Brix::DefaultAttributes())
      Fail("the colours are not reset at the end", text, terminal, expected);
  }
  if (escapes(text) == 0) {
    std::string shown;
    if (!WithoutSgr(terminal, shown)) Fail("a malformed or unknown colour sequence", text, terminal, expected);
    if (shown != expected) Fail("the terminal shows other text than the stripped text", text, shown, expected);
  }

  const Brix::TConsoleColors colors = Brix::ParseTagColors(text);
  for (const Brix::TConsoleColor c : {colors.TextColor, colors.BackgroundColor})
    if (c != Brix::ColorNone && c > 15) Fail("a colour outside the sixteen", text, {}, {});
  return 0;
}
