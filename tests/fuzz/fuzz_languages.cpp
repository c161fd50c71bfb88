// Fuzzes the language classifier with any bytes, any language and any piece size. Fed in
// pieces, with each available scan kernel, and read through CountOpenFile with short
// reads and several threads asked for, a text must get the counts it gets in one piece;
// lines = code + comments + blanks, and lines equal the line counter's. A Binary file (a
// NUL in its first 8 KiB) has no code, comment or blank line, and the line counter's lines.
// Annotated, the classes handed on are one a line, in order, and add up to the counts.
// Input: four setting bytes, then the file's content.
//   byte 0:    the language's index into the table, its low 8 bits (the high ones are in
//              byte 3); high bits 7: byte 0 picks one of the languages whose entries use the
//              table's rarer forms (FormLanguages), by name, so that seeds keep their
//              language as the table grows; high bits 6: byte 0 picks a key with content
//              rules (the language then comes from the head, in one piece and in pieces,
//              with the portable scan and another); else past the table's end, detection
//              from the first line (the name gives none)
//   bytes 1-2: piece size, 1 + (b1 + 256 b2) % 4096
//   byte 3:    bits 0-1 kernel (portable, SSE2, AVX2, where the CPU has it); bits 2-4 the
//              longest read the file hands out (0: any, else 2^(k-1) bytes); bits 5-7 the
//              language's high bits
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "linecount/Nolvex.ContentRules.h"
#include "linecount/Nolvex.LanguageTally.h"
#include "linecount/Nolvex.LineAnnotator.h"
#include "linecount/Nolvex.LineCounter.h"
#include "linecount/Nolvex.LineTally.h"
#include "platform/Platform.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace Nolvex;

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

bool Same(const TLanguageCounts& a, const TLanguageCounts& b) {
  return a.Lines == b.Lines && a.Code == b.Code && a.Comments == b.Comments && a.Blanks == b.Blanks;
}

[[noreturn]] void Fail(const char* what, const TNameLanguage& name, std::size_t piece, const TLanguageCounts& got,
                       const TLanguageCounts& expected, std::string_view content) {
  std::fprintf(
      stderr,
      "classifier: %s (language %d%s, pieces of %zu)\n  got %lld/%lld/%lld/%lld, expected %lld/%lld/%lld/%lld\n"
      "  content:",
      what, name.Language ? int{*name.Language} : -1, name.Decided() ? "" : " or by content", piece,
      static_cast<long long>(got.Lines), static_cast<long long>(got.Code), static_cast<long long>(got.Comments),
      static_cast<long long>(got.Blanks), static_cast<long long>(expected.Lines), static_cast<long long>(expected.Code),
      static_cast<long long>(expected.Comments), static_cast<long long>(expected.Blanks));
  for (const char c : content.substr(0, 256)) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

// Entries that use the table's rarer forms: here-documents, code escapes, recipe lines,
// character literals, interpolation, long brackets, end markers, per-pair nesting,
// indicator columns, indented comments, raw kinds, docstrings and continuations, markers
// past ASCII, code characters and a text that starts in a comment; and the hosts of parts in
// other languages (elements, PHP code, fences, frontmatter).
constexpr std::string_view FormLanguages[] = {"Shell",
                                              "Perl",
                                              "Ruby",
                                              "Lua",
                                              "Makefile",
                                              "TypeScript",
                                              "Rust",
                                              "C#",
                                              "Swift",
                                              "COBOL",
                                              "reStructuredText",
                                              "D",
                                              "Tcl",
                                              "Python",
                                              "Kotlin",
                                              "Slim",
                                              "CMake",
                                              "PowerShell",
                                              "C++",
                                              "Dart",
                                              "HTML",
                                              "PHP",
                                              "Markdown",
                                              "Vue",
                                              "Astro",
                                              "Svelte",
                                              "Literate Haskell",
                                              "Literate CoffeeScript",
                                              "APL",
                                              "Brainfuck",
                                              "Raku",
                                              "CWeb"};

// What the name gives: a language, content rules, or nothing; name is set to the file name.
TNameLanguage LanguageOf(unsigned low, unsigned high, std::string& name) {
  name = "fuzzed";
  if (high == 7) return FindLanguage(FormLanguages[low % std::size(FormLanguages)]);
  const auto ruled = ContentRuleSets();
  if (high == 6 && !ruled.empty()) {
    const TContentRuleSet& rules = ruled[low % ruled.size()];
    name = rules.FileName ? std::string(rules.Key) : "fuzzed." + std::string(rules.Key);
    return LanguageByFileName(name);
  }
  const std::size_t index = low + 256u * high;
  if (index < LanguageTable().size()) return static_cast<TLanguageId>(index);
  return std::nullopt;
}

// Sums the classes of the lines handed on and checks their numbers.
class TClassSums final : public TLineSink {
public:
  void Line(const TAnnotatedLine& line) override {
    if (line.Number != Sums.Lines + 1) std::abort();
    ++Sums.Lines;
    if (line.Class == TLineClass::lcCode) ++Sums.Code;
    if (line.Class == TLineClass::lcComment) ++Sums.Comments;
    if (line.Class == TLineClass::lcBlank) ++Sums.Blanks;
    if (line.Class == TLineClass::lcPending) std::abort();
  }
  TLanguageCounts Sums;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::string name;
  const TNameLanguage named = LanguageOf(data[0], data[3] >> 5, name);
  const TNameLanguage& language = named;
  const std::size_t piece = 1 + (data[1] + 256u * data[2]) % 4096;
  const unsigned kernelBits = data[3] & 3;
  const unsigned readBits = (data[3] >> 2) & 7;
  const std::string_view content(reinterpret_cast<const char*>(data + 4), size - 4);

  TLanguageTally whole(language, TLineKernel::lkPortable);
  whole.Feed(Bytes(content));
  const TLanguageCounts expected = whole.Finish();
  if (expected.Lines != expected.Code + expected.Comments + expected.Blanks)
    Fail("lines are not code + comments + blanks", language, content.size(), expected, expected, content);
  TLineTally lines;
  lines.Feed(Bytes(content));
  const std::int64_t counterLines = LinesOf(lines.Finish());
  const bool binary = whole.Language() == BinaryLanguage;
  if (binary ? expected.Lines != 0 : expected.Lines != counterLines)
    Fail("lines differ from the line counter's", language, content.size(), expected, expected, content);

  TLineKernel kernel = kernelBits == 2   ? TLineKernel::lkAvx2
                       : kernelBits == 1 ? TLineKernel::lkSse2
                                         : TLineKernel::lkPortable;
  if (!IsLineKernelAvailable(kernel)) kernel = TLineKernel::lkPortable;
  TLanguageTally pieces(language, kernel);
  for (std::size_t at = 0; at < content.size(); at += piece) pieces.Feed(Bytes(content.substr(at, piece)));
  const TLanguageCounts fed = pieces.Finish();
  if (!Same(fed, expected) || pieces.Language() != whole.Language())
    Fail("the tally fed in pieces differs", language, piece, fed, expected, content);

  // Through the file counter: the name decides the language there, so only a text whose
  // language came from its head (the name "fuzzed" gives none, or the name has rules) is
  // compared.
  if (!language.Decided() || !language.Language) {
    TestSupport::TMemoryFile file{std::string(content)};
    file.MaxChunk(readBits == 0 ? content.size() + 1 : std::size_t{1} << (readBits - 1));
    TCountOptions options;
    options.Threads = 4;  // asked for, but a classified file is read on one thread
    options.BufferSize = piece;
    options.SplitBufferSize = piece;
    options.MinSplitSize = 0;
    TFileLanguage split;
    options.Language = &split;
    TFileStats stats;
    CountOpenFile(file, name, stats, options);
    TLanguageCounts wanted = expected;
    if (binary) wanted.Lines = counterLines;  // the Binary row keeps the line total
    if (!Same(split.Counts, wanted) || split.Language != whole.Language() || stats.Lines != wanted.Lines)
      Fail("the file counter's split differs", language, piece, split.Counts, wanted, content);

    TestSupport::TMemoryFile again{std::string(content)};
    again.MaxChunk(readBits == 0 ? content.size() + 1 : std::size_t{1} << (readBits - 1));
    TClassSums sums;
    options.Annotate = &sums;
    CountOpenFile(again, name, stats, options);
    const TLanguageCounts classes = sums.Sums;
    if (!Same(classes, wanted) || !Same(split.Counts, wanted))
      Fail("the annotated classes differ from the counts", language, piece, classes, wanted, content);
  }
  return 0;
}
