// Tests of detection by content (linecount/Nolvex.ContentRules): what rows decide from
// the patterns that matched, and the language the table's rules give a file's head through
// the tally, whatever the pieces it comes in and whichever scan runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "linecount/Nolvex.ContentRules.h"
#include "linecount/Nolvex.LanguageTally.h"
#include "linecount/Nolvex.Languages.h"

namespace {

using namespace Nolvex;

TLanguageId Id(const char* name) { return FindLanguage(name).value(); }

// Rows over patterns 0..3: A any {0, 1}; B all {2} none {3}; C (no patterns: a default).
TEST(TContentRowsTest, FirstRowThatHoldsOnceNoEarlierOneCan) {
  const std::uint16_t any01[] = {0, 1}, all2[] = {2}, none3[] = {3};
  const TContentRow rows[] = {{Id("C"), any01, {}, {}}, {Id("C++"), {}, all2, none3}, {Id("Perl"), {}, {}, {}}};
  struct TCase {
    std::vector<std::uint8_t> Matched;
    bool Final;
    TContentVerdict Verdict;
    const char* Language;
  };
  const TCase cases[] = {
      {{1, 0, 0, 0}, false, TContentVerdict::cvLanguage, "C"},    // an any pattern: decided at once
      {{0, 1, 1, 0}, false, TContentVerdict::cvLanguage, "C"},    // the first row wins over a later one
      {{0, 0, 1, 0}, false, TContentVerdict::cvUndecided, ""},    // the first row may still hold
      {{0, 0, 1, 0}, true, TContentVerdict::cvLanguage, "C++"},   // ... and at the end it does not
      {{0, 0, 1, 1}, true, TContentVerdict::cvLanguage, "Perl"},  // a none pattern rules a row out
      {{0, 0, 0, 0}, true, TContentVerdict::cvLanguage, "Perl"},  // the row without patterns holds
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Matched) + (c.Final ? " final" : ""));
    TLanguageId language = OtherLanguage;
    EXPECT_EQ(DecideContentRows(rows, c.Matched, c.Final, language), c.Verdict);
    if (c.Verdict == TContentVerdict::cvLanguage) {
      EXPECT_EQ(LanguageName(language), c.Language);
    }
  }
  // Without a default row, nothing holding is no verdict: the caller falls back.
  const TContentRow noDefault[] = {{Id("C++"), {}, all2, none3}};
  const std::uint8_t unmatched[] = {0, 0, 0, 0};
  TLanguageId language = OtherLanguage;
  EXPECT_EQ(DecideContentRows(noDefault, unmatched, true, language), TContentVerdict::cvNoRow);
  const std::uint8_t all[] = {0, 0, 1, 0};
  EXPECT_EQ(DecideContentRows(noDefault, all, false, language), TContentVerdict::cvUndecided);
}

std::vector<TLineKernel> Kernels() {
  std::vector<TLineKernel> kernels;
  for (auto k : {TLineKernel::lkPortable, TLineKernel::lkSse2, TLineKernel::lkAvx2, TLineKernel::lkNeon})
    if (IsLineKernelAvailable(k)) kernels.push_back(k);
  return kernels;
}

// The language a tally gives bytes fed in pieces of piece bytes.
std::string Detect(const TNameLanguage& name, const std::string& bytes, std::size_t piece, TLineKernel kernel) {
  TLanguageTally tally(name, kernel);
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    tally.Feed({reinterpret_cast<const unsigned char*>(bytes.data()) + at, std::min(piece, bytes.size() - at)});
  tally.Finish();
  return std::string(LanguageName(tally.Language()));
}

std::string Utf16LE(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (const char c : text) out += std::string{c, '\0'};
  return out;
}

// A head of filler lines (C comments) of exactly size bytes.
std::string Filler(std::size_t size) {
  std::string out;
  while (out.size() + 40 <= size) out += "/* a comment line of forty bytes ... */\n";
  out += std::string(size - out.size() - 1, ' ') + "\n";
  return out;
}

struct TDetectCase {
  const char* Name;
  std::string Bytes;
  const char* Expected;
};

// The rows of linecount/content_rules.toml for .h, .m and .pl, through every feature of the
// patterns: anchors, \b, alternations, classes, $ and a line cut at the head's end, no
// match across lines, CR LF, UTF-16, and the order of the rows over the order in the text.
TEST(TContentDetectionTest, TheTablesRulesDecideEveryWay) {
  const std::size_t head = ContentHeadSize;
  const TDetectCase cases[] = {
      {"a.h", "int f(void);\n", "C"},  // no row holds: the owner
      {"a.h", "#include <stdio.h>\n#include <string.h>\n", "C"},
      {"a.h", "#include <string>\n", "C++"},
      {"a.h", "  #  import <Foundation/Foundation.h>\n", "Objective-C"},
      {"a.h", "x #import <a.h>\n", "C"},            // ^ is the line's start
      {"a.h", "#\nimport <a.h>\n", "C"},            // a match never spans a line end
      {"a.h", "int x = std::max(a, b);\n", "C++"},  // \b before std::
      {"a.h", "int x = mystd::max(a, b);\n", "C"},
      {"a.h", "namespace a {\n", "C++"},
      {"a.h", "namespace\n{\n", "C++"},  // $ at the line's end
      {"a.h", "namespaces {\n", "C"},
      {"a.h", "class A {\r\npublic:\r\n", "C++"},  // CR LF lines
      {"a.h", "\tclass A final : B {\n", "C++"},
      {"a.h", "class A {\n};\n@end\n", "Objective-C"},  // the first row wins, wherever it matches
      {"a.h", Utf16LE("#include <vector>\n"), "C++"},
      {"a.h", Utf16LE("#include <stdio.h>\n"), "C"},
      {"a.h", Filler(head - 9) + "namespace\nint x;\n", "C++"},  // the last line ends at the head's end
      {"a.h", Filler(head - 5) + "namespace {\n", "C"},          // cut: "names" is all the rules see
      {"a.h", Filler(head) + "namespace a {\n", "C"},            // beyond the head
      {"a.h", Filler(head - 200) + "template <class T>\n", "C++"},
      {"a.m", "function y = f(x)\n  y = x;\nend\n", "MATLAB"},
      {"a.m", ":- module(a).\n:- interface.\n", "Mercury"},
      {"a.m", "#import \"a.h\"\n@implementation A\n@end\n", "Objective-C"},
      {"a.m", "x = 1;\n", "Objective-C"},  // the documented default
      {"a.pl", "use strict;\n:- module(a).\n", "Perl"},
      {"a.pl", ":- module(a, [f/1]).\nf(X) :- g(X).\n", "Prolog"},
      {"a.pl", "use v6;\nsay 'hi';\n", "Raku"},
      {"A.PL", "foo(X) :- bar(X).\n", "Prolog"},  // the extension ignoring case
  };
  for (const TDetectCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " | " + c.Bytes.substr(0, 60));
    const TNameLanguage name = LanguageByFileName(c.Name);
    ASSERT_FALSE(name.Decided());
    for (const TLineKernel kernel : Kernels())
      for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, c.Bytes.size() + 1})
        EXPECT_EQ(Detect(name, c.Bytes, piece, kernel), c.Expected)
            << "pieces of " << piece << ", kernel " << static_cast<int>(kernel);
  }
}

// Rules whose key no language owns fall back to the first line, then Other.
TEST(TContentDetectionTest, WithoutAnOwnerTheFirstLineThenOther) {
  const TNameLanguage unowned(std::nullopt, ContentRulesOfExtension("h"));
  ASSERT_NE(unowned.Rules, nullptr);
  EXPECT_EQ(Detect(unowned, "#!/bin/sh\necho\n", 3, BestLineKernel()), "Shell");
  EXPECT_EQ(Detect(unowned, "int x;\n", 3, BestLineKernel()), "Other");
  EXPECT_EQ(Detect(unowned, "#!/bin/sh\nnamespace a {\n", 3, BestLineKernel()), "C++");  // the rules come first
}

// Names: a whole name or a path rule before the extension; --lang-map's language has no rules.
TEST(TContentDetectionTest, NamesAndPathRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"proj/.vscode/settings.json", "JSON with Comments"},
      {"C:\\proj\\.VSCode\\launch.json", "JSON with Comments"},
      {".vscode/tasks.json", "JSON with Comments"},
      {"vscode/settings.json", "JSON"},
      {"proj/.vscode/sub/settings.json", "JSON"},  // the rule names the last two components
      {"settings.json", "JSON"},
      {"a/tsconfig.json", "JSON with Comments"},
      {"Jenkinsfile", "Groovy"},
      {"Vagrantfile", "Ruby"},
      {"BUILD.bazel", "Starlark"},
      {"WORKSPACE.bzlmod", "Starlark"},
      {"defs.bzl", "Starlark"},
  };
  for (const auto& [path, language] : cases) {
    const TNameLanguage name = LanguageByFileName(path);
    EXPECT_TRUE(name.Decided()) << path;
    EXPECT_EQ(LanguageName(name.Language.value_or(OtherLanguage)), language) << path;
  }
  const TNameLanguage header = LanguageByFileName("dir/x.h");
  EXPECT_EQ(header.Language, FindLanguage("C"));  // the default the rules fall back to
  EXPECT_EQ(header.Rules, ContentRulesOfExtension("h"));
  EXPECT_TRUE(TNameLanguage(FindLanguage("C")).Decided());
}

// The vector scans find what the portable one finds, at every place of a block.
TEST(TContentDetectionTest, ScansAgreeAtEveryOffset) {
  const TContentRuleSet* rules = ContentRulesOfExtension("h");
  ASSERT_NE(rules, nullptr);
  for (std::size_t pad = 0; pad < 140; ++pad) {
    for (const char* marker : {"@end\n", "#include <map>\n", "x = std::y;\n", "@end"}) {
      const std::string text = std::string(pad, ' ') + (pad % 2 == 0 ? "" : "\n") + marker;
      const auto portable = LanguageByContent(*rules, text, TLineKernel::lkPortable);
      ASSERT_TRUE(portable) << pad << " " << marker;
      for (const TLineKernel kernel : Kernels())
        EXPECT_EQ(LanguageByContent(*rules, text, kernel), portable) << pad << " " << marker;
    }
  }
}

}  // namespace
