// Tests of linecount/Nolvex.LanguageClassifier: every fixture of tests/linecount/languages
// (and its UTF-16 copies) against the counts written in it, the hard cases by table, and
// the same counts whatever the piece size and scan kernel, with lines equal to the line
// counter's; the skip scan's vector bodies against its portable one.
#include "linecount/Nolvex.LanguageClassifier.h"
#include "linecount/Nolvex.LanguageTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "linecount/Nolvex.LanguageScan.h"
#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.LineTally.h"
#include "util/Brix.TextEncoders.h"

namespace {

using namespace Nolvex;
using namespace std::string_literals;

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string Show(const TLanguageCounts& c) {
  return std::to_string(c.Lines) + " lines " + std::to_string(c.Code) + " code " + std::to_string(c.Comments) +
         " comments " + std::to_string(c.Blanks) + " blanks";
}

bool operator==(const TLanguageCounts& a, const TLanguageCounts& b) {
  return a.Lines == b.Lines && a.Code == b.Code && a.Comments == b.Comments && a.Blanks == b.Blanks;
}

// The file's bytes through a tally, piece by piece.
TLanguageCounts Classify(const TNameLanguage& language, std::string_view bytes, std::size_t piece,
                         TLineKernel kernel = BestLineKernel(), TLanguageId* detected = nullptr) {
  TLanguageTally tally(language, kernel);
  for (std::size_t at = 0; at < bytes.size(); at += piece) tally.Feed(Bytes(bytes.substr(at, piece)));
  const TLanguageCounts counts = tally.Finish();
  if (detected != nullptr) *detected = tally.Language();
  return counts;
}

std::int64_t LineCounterLines(std::string_view bytes) {
  TLineTally tally;
  tally.Feed(Bytes(bytes));
  return LinesOf(tally.Finish());
}

std::vector<TLineKernel> Kernels() {
  std::vector<TLineKernel> kernels;
  for (auto k : {TLineKernel::lkPortable, TLineKernel::lkSse2, TLineKernel::lkAvx2, TLineKernel::lkNeon})
    if (IsLineKernelAvailable(k)) kernels.push_back(k);
  return kernels;
}

// Classifies text every way (piece sizes, kernels) and checks that all ways agree, that
// lines = code + comments + blanks and that the lines are the line counter's.
TLanguageCounts ClassifyEveryWay(const TNameLanguage& language, std::string_view bytes,
                                 TLanguageId* detected = nullptr) {
  const TLanguageCounts whole = Classify(language, bytes, bytes.size() + 1, BestLineKernel(), detected);
  EXPECT_EQ(whole.Lines, whole.Code + whole.Comments + whole.Blanks) << Show(whole);
  EXPECT_EQ(whole.Lines, LineCounterLines(bytes));
  for (const TLineKernel kernel : Kernels()) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{17}, std::size_t{41}}) {
      TLanguageId id = OtherLanguage;
      const TLanguageCounts split = Classify(language, bytes, piece, kernel, &id);
      EXPECT_TRUE(split == whole) << "pieces of " << piece << ", kernel " << static_cast<int>(kernel) << ": "
                                  << Show(split) << " instead of " << Show(whole);
      if (detected != nullptr) {
        EXPECT_EQ(id, *detected);
      }
    }
  }
  return whole;
}

// ---- fixtures ---------------------------------------------------------------

struct TExpectation {
  std::string Language;
  TLanguageCounts Counts;
};

const std::regex ExpectationPattern(R"re("([^"]+)" (\d+) lines (\d+) code (\d+) comments (\d+) blanks)re");

std::optional<TExpectation> ParseExpectation(const std::string& text) {
  std::smatch m;
  if (!std::regex_search(text, m, ExpectationPattern)) return std::nullopt;
  return TExpectation{m[1], {std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5])}};
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

const std::filesystem::path FixtureFolder = NOLVEX_LANGUAGE_FIXTURES;

// Fixtures whose format has no comment carry their counts in counts.txt instead.
std::map<std::string, TExpectation> CountsManifest() {
  std::map<std::string, TExpectation> listed;
  std::istringstream manifest(ReadFile(FixtureFolder / "counts.txt"));
  for (std::string line; std::getline(manifest, line);) {
    if (line.empty()) continue;
    const auto space = line.find(' ');
    const auto expectation = ParseExpectation(line);
    if (space == std::string::npos || !expectation) throw std::runtime_error("counts.txt: " + line);
    listed.emplace(line.substr(0, space), *expectation);
  }
  return listed;
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder))
    if (entry.path().filename() != "counts.txt") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<TExpectation> ExpectationOf(const std::string& name, const std::string& content) {
  const auto listed = CountsManifest();
  if (const auto it = listed.find(name); it != listed.end()) return it->second;
  std::istringstream lines(content);
  std::string line;
  std::optional<TExpectation> expected;
  for (int i = 0; i < 3 && !expected && std::getline(lines, line); ++i) expected = ParseExpectation(line);
  return expected;
}

// text (valid UTF-8 of the first plane) in UTF-16 with its byte-order mark; empty when it
// holds more than that or carries a mark of its own.
std::string Utf16Copy(std::string_view text, bool little) {
  if (!Brix::IsValidUtf8(text) || text.starts_with("\xEF\xBB\xBF")) return {};
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 4) return {};
    unsigned unit = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t k = 1; k < length; ++k) unit = unit << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += little ? std::string{low, high} : std::string{high, low};
    i += length;
  }
  return out;
}

// One test per fixture, named after its file, so that a failure names the language.
class TLanguageFixtureTest : public testing::TestWithParam<std::string> {};

TEST_P(TLanguageFixtureTest, CountsAsItsExpectationSays) {
  const std::string& name = GetParam();
  const std::string content = ReadFile(FixtureFolder / name);
  const auto expected = ExpectationOf(name, content);
  ASSERT_TRUE(expected) << "no expected counts in its first three lines nor in counts.txt";
  TLanguageId language = OtherLanguage;
  const TLanguageCounts counts = ClassifyEveryWay(LanguageByFileName(name), content, &language);
  EXPECT_EQ(LanguageName(language), expected->Language);
  EXPECT_TRUE(counts == expected->Counts) << Show(counts) << " instead of " << Show(expected->Counts);
  // A UTF-16 copy counts the same: markers past ASCII (APL's) are found in it too.
  for (const bool little : {true, false}) {
    const std::string copy = Utf16Copy(content, little);
    if (copy.empty()) break;  // not UTF-8 of the first plane
    SCOPED_TRACE(little ? "UTF-16 LE" : "UTF-16 BE");
    const TLanguageCounts wide = ClassifyEveryWay(LanguageByFileName(name), copy);
    EXPECT_TRUE(wide == expected->Counts) << Show(wide) << " instead of " << Show(expected->Counts);
  }
}

// The classes of every line, fed in pieces of piece bytes.
std::vector<TLineClass> LineClasses(const TNameLanguage& language, std::string_view bytes, std::size_t piece,
                                    TLanguageCounts& counts) {
  std::vector<TLineClass> classes;
  TLanguageTally tally(language);
  tally.RecordLines(&classes);
  for (std::size_t at = 0; at < bytes.size(); at += piece) tally.Feed(Bytes(bytes.substr(at, piece)));
  counts = tally.Finish();
  return classes;
}

// With the classes asked for, the counts stay the fixture's, and there is one class a line
// whose tally is those counts, whatever the piece size.
TEST_P(TLanguageFixtureTest, LineClassesAddUpToTheCounts) {
  const std::string& name = GetParam();
  const std::string content = ReadFile(FixtureFolder / name);
  const auto expected = ExpectationOf(name, content);
  ASSERT_TRUE(expected);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, content.size() + 1}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    TLanguageCounts counts;
    const std::vector<TLineClass> classes = LineClasses(LanguageByFileName(name), content, piece, counts);
    EXPECT_TRUE(counts == expected->Counts) << Show(counts) << " instead of " << Show(expected->Counts);
    const auto tally = [&](TLineClass c) { return std::count(classes.begin(), classes.end(), c); };
    EXPECT_EQ(static_cast<std::int64_t>(classes.size()), counts.Lines);
    EXPECT_EQ(tally(TLineClass::lcCode), counts.Code);
    EXPECT_EQ(tally(TLineClass::lcComment), counts.Comments);
    EXPECT_EQ(tally(TLineClass::lcBlank), counts.Blanks);
  }
}

// Test names take letters, digits and '_' only: "App.vue" runs as "App_vue".
std::string FixtureTestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TLanguageFixtureTest, testing::ValuesIn(FixtureNames()), FixtureTestName);

// Each fixture's own test checks that it is classified as the language it names, so the
// names its expectations give are the languages covered.
TEST(TLanguageFixtureCoverageTest, EveryLanguageHasAFixtureAndCountsTxtNoStrayLine) {
  const std::vector<std::string> names = FixtureNames();
  ASSERT_FALSE(names.empty()) << FixtureFolder;
  std::set<std::string> covered;
  for (const std::string& name : names)
    if (const auto expected = ExpectationOf(name, ReadFile(FixtureFolder / name))) covered.insert(expected->Language);
  for (const auto& [name, expectation] : CountsManifest())
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << "counts.txt lists a missing fixture: " << name;
  for (const TLanguageDef& def : LanguageTable())
    EXPECT_TRUE(covered.count(std::string(def.Name))) << "no fixture for " << def.Name;
}

// ---- hard cases -------------------------------------------------------------

struct TCase {
  const char* Language;
  std::string Text;
  TLanguageCounts Expected;  // lines, code, comments, blanks
};

std::vector<TCase> HardCases() {
  return {
      // markers inside strings and strings inside comments
      {"C", "char *s = \"/* x */ // y\";\n", {1, 1, 0, 0}},
      {"C", "/* \"quote */\nx;\n", {2, 1, 1, 0}},
      {"C", "// \"open\n/*\n*/\n", {3, 0, 3, 0}},
      {"Python", "s = '# no'\n# yes\n", {2, 1, 1, 0}},
      // nested block comments only where the language nests them
      {"Rust", "/* a /* b */ c */ x\n", {1, 1, 0, 0}},
      {"Rust", "/* a /* b */\nc */\n", {2, 0, 2, 0}},
      {"C", "/* a /* b */ c */\n", {1, 1, 0, 0}},                      // C: "c */" is code
      {"D", "/+ a /+ b +/\nc +/\n/* a /* b */ c */\n", {3, 1, 2, 0}},  // D nests /+ +/ only
      {"Typst", "/* a /* b */\nc */\n", {2, 0, 2, 0}},
      // a block comment opening and closing on one line, code after it or not
      {"C", "/* a */ int b;\n", {1, 1, 0, 0}},
      {"C", "/* a */ /* b */\n", {1, 0, 1, 0}},
      {"C", "int a; /* b\n c */ int d;\n", {2, 2, 0, 0}},
      // escaped quotes and backslash-newline continuations
      {"C", "s = \"a\\\"b /* c\";\n", {1, 1, 0, 0}},
      {"C", "s = \"a\\\\\"; /* c */\n", {1, 1, 0, 0}},  // an escaped backslash, then the close
      {"C", "s = \"a\\\n/* b */\";\n", {2, 2, 0, 0}},   // the string goes on after the line end
      {"C", "s = \"a\n/* b */\n", {2, 1, 1, 0}},        // an unescaped line end ends a one-line string
      {"C", "// a \\\nb\nc;\n", {3, 1, 2, 0}},
      {"C", "// a \\\r\nb\r\nc;\r\n", {3, 1, 2, 0}},
      {"Java", "// a \\\nb;\n", {2, 1, 1, 0}},  // only C and C++ continue line comments
      // raw strings
      {"C++", "auto s = R\"(/* x )\" */ y)\";\n", {1, 1, 0, 0}},
      {"C++", "auto s = R\"d(\n)\"\n// z\n)d\";\n// c\n", {5, 4, 1, 0}},
      {"C++", "auto s = R\"no space( x\n// c\n", {2, 1, 1, 0}},  // not a raw string: a plain one
      {"Rust", "let s = r#\"a \" /* b\"#; // c\n", {1, 1, 0, 0}},
      {"Rust", "let s = r\"a\\\"; /* b */\n", {1, 1, 0, 0}},  // no escape in a raw string
      {"Rust", "let s = r##\"\n\"# /*\n\"##;\n", {3, 3, 0, 0}},
      {"C#", "var s = @\"a\\\"; // b\n", {1, 1, 0, 0}},                  // verbatim: the backslash is text
      {"C#", "var s = @\"a \"\"// b\"\" c\n\n// d\";\n", {3, 2, 0, 1}},  // "" is one quote
      {"C#", "var s = \"\"\"\n  // a\n  \"\"\";\n", {3, 3, 0, 0}},
      {"C#", "var s = \"\"\"\"\n\"\"\"\n// a\n\"\"\"\";\n// b\n", {5, 4, 1, 0}},  // four quotes close four
      {"C#", "var s = \"\"; // a\n", {1, 1, 0, 0}},                               // two quotes: an empty string
      {"Swift", "let s = #\"a \\\" // b\"#\n// c\n", {2, 1, 1, 0}},               // no escape in a raw string
      {"Swift", "let s = ##\"\"\"\n\"\"\"#\n// in\n\"\"\"##\n// c\n", {5, 4, 1, 0}},
      {"Swift", "#if DEBUG // c\n", {1, 1, 0, 0}},
      {"Python", "s = r\"\\\"\" # c\n", {1, 1, 0, 0}},  // a raw string still ends only at an unescaped quote
      {"Python", "s = '''a\n# b\n'''\n", {3, 3, 0, 0}},
      // docstrings versus triple-quoted strings in expressions
      {"Python", "\"\"\"doc\n\nmore\"\"\"\nx = 1\n", {4, 1, 2, 1}},
      {"Python", "def f():\n    r'''doc'''\n", {2, 1, 1, 0}},
      {"Python", "x = \"\"\"a\nb\"\"\"\n", {2, 2, 0, 0}},
      {"Python", "f(\n\"\"\"a\"\"\")\n", {2, 2, 0, 0}},
      {"Python", "x = [\n\"\"\"a\"\"\"\n]\n", {3, 3, 0, 0}},   // inside brackets: a value, not a docstring
      {"Python", "f({})\n\"\"\"a\"\"\"\n", {2, 1, 1, 0}},      // brackets closed again
      {"Python", ")(\n\"\"\"a\"\"\"\n", {2, 2, 0, 0}},         // a stray close does not cancel the open
      {"Python", "\"\"\"a\nb\"\"\".strip()\n", {2, 2, 0, 0}},  // code after it: an expression
      {"Python", "\"\"\"a\"\"\"  # c\n", {1, 0, 1, 0}},
      {"Python", "\"\"\"open at the end\n\nx\n", {3, 0, 2, 1}},
      {"Python", "ab'''x'''\n", {1, 0, 1, 0}},
      {"Python", "abc'''x'''\n", {1, 1, 0, 0}},     // three letters are a name, not a prefix
      {"Python", "  r '''x'''\n", {1, 1, 0, 0}},    // a prefix stands right before the quote
      {"Python", "  r'''x'''  y\n", {1, 1, 0, 0}},  // code after a prefixed docstring
      // long brackets: only as many "=" close them
      {"Lua", "--[==[\n]]\n-- still\n]==] x = 1\n", {4, 1, 3, 0}},
      {"Lua", "s = [==[\n]]\n-- in\n]==]\n-- c\n", {5, 4, 1, 0}},
      {"Lua", "--[ not long\n--[=x\nx = [=[ a ]] ]=] -- c\n", {3, 1, 2, 0}},
      {"CMake", "#[=[\n]]\n]=]\nset(x [[ # ]])\n", {4, 1, 3, 0}},
      {"Luau", "--[=[\n]]\n]=] local s = `{ \"`\" }` -- c\n", {3, 1, 2, 0}},
      // what follows an end marker is data
      {"Perl", "print 1;\n__END__\nsub f { 1 }\n\n=cut\nx\n", {6, 1, 4, 1}},
      {"Perl", "__DATA__ \r\n$x = 1;\r\n", {2, 0, 2, 0}},
      {"Perl", "__END__x;\n __END__\n", {2, 2, 0, 0}},  // no word of its own, not in column 1
      {"Ruby", "p 1\n__END__\n=end\n", {3, 1, 2, 0}},
      {"Perl", "=head2 A\n\n=back\n=cut\nx;\n", {5, 1, 3, 1}},
      // Ruby's column-1 block comments
      {"Ruby", "=begin\nx\n=end y\nz\n", {4, 1, 3, 0}},
      {"Ruby", " =begin\n", {1, 1, 0, 0}},
      // line ends: empty, no final line end, CR only, CR LF, LF CR, blanks of white space
      {"C", "", {0, 0, 0, 0}},
      {"C", "x", {1, 1, 0, 0}},
      {"C", "/* a */", {1, 0, 1, 0}},
      {"C", "x\r/* a\r\r*/\r", {4, 1, 2, 1}},
      {"C", "x\r\n\r\n// a\r\n", {3, 1, 1, 1}},
      {"C", "x\n\r", {2, 1, 0, 1}},
      // markers that must open a line, after a CR LF, a CR alone and an LF alone
      {"Batchfile", "x\r\nrem a\r\n", {2, 1, 1, 0}},
      {"Batchfile", "x\rrem a\r", {2, 1, 1, 0}},
      {"Dockerfile", "FROM x\r\n# c\r\nRUN y\r\n", {3, 2, 1, 0}},
      {"Ruby", "=begin\r\nx\r\n=end y\r\nz\r\n", {4, 1, 3, 0}},
      // line-start words, case rules and column 1
      {"Batchfile", "REM a\n  @Rem b\n:: c\nremove x\necho rem\nrem\n", {6, 2, 4, 0}},
      {"Fortran", "C a\nc b\n* c\n      CALL X ! d\n C not column 1\n", {5, 2, 3, 0}},
      {"Fortran", "      S = 'IT''S ! NO'\n", {1, 1, 0, 0}},  // a doubled quote is one quote
      {"Perl", "=pod\n\nText\n=cut\nprint 1;\n =pod\n", {6, 2, 3, 1}},
      // reStructuredText: ".." and no markup is a comment, with its deeper-indented block
      {"reStructuredText", ".. a note\n   goes on\n\n   and on\nText\n", {5, 1, 3, 1}},
      {"reStructuredText",
       "..\n  x\n.. _target: u\n.. |s| image:: a.png\n.. image:: b.png\n   :alt: b\n",
       {6, 4, 2, 0}},
      {"reStructuredText", "* item\n\n  .. in a list\n     deeper\n  text\n..x\n", {6, 3, 2, 1}},
      {"reStructuredText", ".. [1] a footnote\n.. note: text::\n", {2, 1, 1, 0}},
      {"Slim", "p\n  / a note\n    p hidden\n  /! html\n    p shown\n", {5, 2, 3, 0}},
      // COBOL's indicator column, behind a sequence area or none
      {"COBOL", "000100* note\n       DISPLAY 'X'.\n      / page\n* col1\n      *\n", {5, 2, 3, 0}},
      {"C", " \t\v\f\n/*\n \t\n*/", {4, 0, 2, 2}},
      {"Other", "a\n \n\n// b", {4, 2, 0, 2}},
      // parts in other languages: each close where its definition finds it
      {"HTML", "<script>\nvar s = \"</script>\";\n// c\n</script>\n", {4, 4, 0, 0}},  // a string does not hide it
      {"HTML", "<script>\nlet s = `${\"</script>\"}`;\n// c\n", {3, 3, 0, 0}},
      {"HTML", "<script src=x></script>\n// c\n", {2, 2, 0, 0}},
      {"HTML", "<script>let a = 1;</script>\n<script>\n  // only a comment\n</script>\n", {4, 3, 1, 0}},
      {"HTML", "<SCRIPT>\n// c\n</Script>\n// d\n<scripts>\n// e\n", {6, 5, 1, 0}},
      {"HTML", "<script\n  type=\"module\"\n\n  src='a.js'>\n// c\n</script >\n", {6, 4, 1, 1}},
      {"HTML", "<script\n type=application/json>\n// c\n</script>\n", {4, 4, 0, 0}},
      {"HTML", "<script type=\"text/x-template\">\n<!-- c -->\n</script>\n", {3, 2, 1, 0}},  // the host's rules
      {"HTML", "<style>\n/* a */\np { color: red }\n</style>\n", {4, 3, 1, 0}},
      {"HTML", "<script>\n// a\n/* b", {3, 1, 2, 0}},  // unclosed at the end of the text
      {"HTML", "<!-- <script> -->\n// c\n", {2, 1, 1, 0}},
      {"Vue", "<style lang=\"scss\">\n// c\n</style>\n<style>\n// d\n</style>\n", {6, 5, 1, 0}},
      {"Vue", "<template lang=\"pug\">\n// c\n</template>\n<template>\n<!-- d -->\n</template>\n", {6, 4, 2, 0}},
      {"Astro", "---\n// a\n---\n// b\n", {4, 3, 1, 0}},
      {"Astro", "\n---\n// a\n---\n", {4, 3, 0, 1}},         // a frontmatter opens the text only
      {"PHP", "<?php\n// a ?><!-- b\n-->\n", {3, 2, 1, 0}},  // a line comment ends at ?>
      {"PHP", "<?php\n$s = '?>';\n# c\n", {3, 2, 1, 0}},     // a string hides it
      {"PHP", "<?php /* ?> */\n# c\n", {2, 1, 1, 0}},        // so does a block comment
      {"PHP", "<p>x</p>\n<script>\n// a\n</script>\n<?= $a ?>\n<?\n# b\n", {7, 5, 2, 0}},
      {"Markdown", "<!--\n```python\n# x\n-->\n# y\n", {5, 1, 4, 0}},  // no fence inside a comment
      {"Markdown", "````python\n```\n# in\n```\n````\n# out\n", {6, 5, 1, 0}},
      {"Markdown", "```c\n// a\n`````\n// b\n~~~c\n```\n// d\n~~~\n", {8, 6, 2, 0}},
      {"Markdown", "```sh\n# a\n\n", {3, 1, 1, 1}},
      {"Markdown", "``` {.python}\n# a\n```\n~~~ c++\n// b\n   ~~~\n```py\n# c\n```\n", {9, 6, 3, 0}},
      {"Markdown", "```unknownword\n# a\n```\n    ```python\n# b\n", {5, 5, 0, 0}},
      {"Markdown", "```python `x\n# a\n```python\n# b\n``` x\n# c\n```\n", {7, 5, 2, 0}},
      {"Markdown", "```c\r\n// a\r\n```\r\nx\r\n", {4, 3, 1, 0}},
      {"Markdown", "```python\n\"\"\"doc\"\"\"\nx = 1\n```\n", {4, 3, 1, 0}},
      // literate sources: prose is comment, code blocks and bird-track lines the inner language
      {"Literate Haskell", "prose\n\\begin{code}\nx = 1 -- c\n-- d\n\\end{code} more\n> y = 2\n", {6, 2, 4, 0}},
      {"Literate Haskell", "> {- a\n>  b -} x\n -- > not code\n>\n", {4, 1, 2, 1}},
      {"Literate Agda", "\\begin{code}\nx = 1\n", {2, 1, 1, 0}},
      // a blank line stays in the part, wherever the pieces are cut
      {"Literate Haskell", "> {- a comment that runs on past the lookahead of forty bytes\n\n> b -}\n", {3, 0, 2, 1}},
      {"Literate CoffeeScript", "    x = 1\nprose\n    y = 2 # no code after prose\n\n    # c\n\tz\n", {6, 2, 3, 1}},
      // byte-order marks and UTF-16
      {"C", "\xEF\xBB\xBF// a\nb\n", {2, 1, 1, 0}},
      {"C", "\xFF\xFE/\0/\0 \0a\0\r\0\n\0b\0"s, {2, 1, 1, 0}},
      {"C", "\xFE\xFF\0/\0*\0\n\0 \0\n\0*\0/\0x"s, {3, 1, 1, 1}},
      {"C", "\xFF\xFE/\0/\0\n\0\x2F\xFF"s, {2, 1, 1, 0}},  // U+FF2F is text, not a '/'
      {"C", "\xFF\xFEx\0\n"s, {1, 1, 0, 0}},               // an odd last byte is one more character
      // a marker past ASCII (U+235D), in UTF-8 and UTF-16; other such characters are text
      {"APL", "\xE2\x8D\x9D a\nx\xE2\x86\x90'\xE2\x8D\x9D'\n\xE2\x8D\x9C \xE2\x8D\x9D\n", {3, 2, 1, 0}},
      {"APL", "\xFF\xFE\x5D\x23 \0a\0\n\0\x5C\x23\n\0"s, {2, 1, 1, 0}},        // U+235D, then U+235C
      {"APL", "\xFE\xFF\x23\x5D\0\n\xD8\x3D\xDE\x00\x23\x5D"s, {2, 1, 1, 0}},  // a surrogate pair is text
      // in a line comment a byte past ASCII is comment text, also right before the line end
      {"APL", "\xE2\x8D\x9D \xC3\xA9\n" + std::string(40, 'x') + "\n", {2, 1, 1, 0}},
      // only the listed characters are code; a run of whole lines without one is comment
      {"Brainfuck", "text\nmore text\n\n+\nno, a comma\r\n  [ loop\n\xE2\x86\x90 x\n", {7, 3, 3, 1}},
  };
}

TEST(TClassifierTest, HardCases) {
  const auto cases = HardCases();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + ": " + testing::PrintToString(c.Text));
    const std::optional<TLanguageId> id =
        std::string_view(c.Language) == "Other" ? std::optional<TLanguageId>(OtherLanguage) : FindLanguage(c.Language);
    ASSERT_TRUE(id.has_value());
    const TLanguageCounts counts = ClassifyEveryWay(*id, c.Text);
    EXPECT_TRUE(counts == c.Expected) << Show(counts) << " instead of " << Show(c.Expected);
  }
}

// Each line's class in order, where the classifier decides a line only after it ended (a
// docstring's lines are comment unless code follows its close on the same line).
TEST(TClassifierTest, LineClassesInLineOrder) {
  using enum TLineClass;
  struct TCase {
    const char* Name;
    std::string Text;
    std::vector<TLineClass> Classes;
  };
  const TCase cases[] = {
      {"a.c", "int a;\n// c\n\n/* b\n\n e */ x;\n", {lcCode, lcComment, lcBlank, lcComment, lcBlank, lcCode}},
      {"a.py", "\"\"\"doc\n\nmore\"\"\"\nx = 1\n", {lcComment, lcBlank, lcComment, lcCode}},
      {"a.py", "\"\"\"doc\n\nmore\"\"\" + x\n", {lcCode, lcBlank, lcCode}},
      {"a.py", "\"\"\"open\nto the end", {lcComment, lcComment}},
      {"a.c", "a\r\n\r\n// c", {lcCode, lcBlank, lcComment}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TLanguageCounts counts;
    EXPECT_EQ(LineClasses(LanguageByFileName(c.Name), c.Text, 3, counts), c.Classes);
  }
}

// A construct ends where its language's definition says; what follows keeps its class.
// Each row: the construct, then a comment line and a code line in that language.
struct TAfterCase {
  const char* Language;
  std::string Construct;     // a line or a few
  TLanguageCounts Expected;  // of the construct alone; one comment and one code line follow
  const char* Comment;
  const char* Code;
};

std::vector<TAfterCase> AfterCases() {
  return {
      // a tick that does not close as a character literal is a lifetime, a label or a separator
      {"Rust", "const S: &'static str = \"a\\\n// in the string\n\";\n", {3, 3, 0, 0}, "// c", "x();"},
      {"Rust", "fn f<'a>(x: &'a str) -> &'a str { \"\n// in\n\" }\n", {3, 3, 0, 0}, "// c", "x();"},
      {"Rust", "'outer: loop { let q = '\"'; }\n", {1, 1, 0, 0}, "// c", "x();"},
      {"Rust", "let c = ['\\'', '\\u{22}', '\xC3\xA9', '\"'];\n", {1, 1, 0, 0}, "// c", "x();"},
      {"Scala", "val s = 'sym; val t = \"\"\"\n// in\n\"\"\"\n", {3, 3, 0, 0}, "// c", "x()"},
      {"C++", "int n = 1'000; auto s = R\"(\n// raw\n)\";\n", {3, 3, 0, 0}, "// c", "x();"},
      // a backslash outside quotes escapes one character and opens no string
      {"Shell", "echo don\\'t \\\"x\n", {1, 1, 0, 0}, "# c", "ls"},
      {"Shell", "echo \\\\\"# in a string\"\n", {1, 1, 0, 0}, "# c", "ls"},
      {"fish", "echo it\\'s\n", {1, 1, 0, 0}, "# c", "ls"},
      {"Tcsh", "echo it\\'s\n", {1, 1, 0, 0}, "# c", "ls"},
      {"Tcl", "string map { \\\" \"\" } $s\n", {1, 1, 0, 0}, "# c", "puts x"},
      {"PowerShell", "Write-Host it`'s\n", {1, 1, 0, 0}, "# c", "ls"},
      // a line continuation: the statement goes on, so the string is a value, not a docstring
      {"Python", "x = \\\n\"\"\"a\n# in\n\"\"\"\n", {4, 4, 0, 0}, "# c", "y = 1"},
      {"Python", "x = \\\r\n  '''a'''\r\n", {2, 2, 0, 0}, "# c", "y = 1"},
      {"Python", "# c \\\n\"\"\"doc\"\"\"\n", {2, 0, 2, 0}, "# c", "y = 1"},       // no continuation in a comment
      {"Python", "x = \\\n  y\n\"\"\"doc\"\"\"\n", {3, 2, 1, 0}, "# c", "y = 1"},  // only the next line goes on
      // a recipe line is the shell's: it holds no make comment, and a shell comment ends with its line
      {"Makefile", "all:\n\techo \"a # b\" \\\n\t  done\n", {3, 3, 0, 0}, "# c", "x = 1"},
      {"Makefile", "all:\n\t# note \\\n\tcc x.c\n", {3, 2, 1, 0}, "# c", "x = 1"},
      {"Makefile", "all:\n\tcc \\\n  # not make's\n", {3, 2, 1, 0}, "# c", "x = 1"},
      {"Makefile", "# make's \\\n\tgoes on\n", {2, 0, 2, 0}, "# c", "x = 1"},
      // template literals nest inside ${}; so do the interpolated strings of other languages
      {"TypeScript", "const s = `${ xs.map(i => `\n  // item\n  ${i}`) }`;\n", {3, 3, 0, 0}, "// c", "f();"},
      {"JavaScript", "s = `a ${ { k: `${'`'}` }.k } b`;\n", {1, 1, 0, 0}, "// c", "f();"},
      {"JavaScript", "s = `\\${ '`';\n", {1, 1, 0, 0}, "// c", "f();"},  // an escaped $ opens nothing
      {"Kotlin", "val s = \"${'\"'}\"; val t = \"\"\"\n// in\n\"\"\"\n", {3, 3, 0, 0}, "// c", "f()"},
      {"Ruby", "puts \"q: #{ '\"' }\"\n", {1, 1, 0, 0}, "# c", "x = 1"},
      {"Dart", "var s = '${\"'\"}'; var t = '''\n// in\n''';\n", {3, 3, 0, 0}, "// c", "f();"},
      // a here-document's body is code up to its word's line; quotes in it open nothing
      {"Shell", "cat <<EOF\nit's\n# text\nEOF\n", {4, 4, 0, 0}, "# c", "ls"},
      {"Shell", "cat <<-'END' | tr a b # c\n\t\"\n\n\tEND\n", {4, 3, 0, 1}, "# c", "ls"},
      {"Shell", "cat << \"EOF\"\r\n'\r\n EOF\r\nEOF\r\n", {4, 4, 0, 0}, "# c", "ls"},  // " EOF" is text
      {"Shell", "cat <<\\EOF;\n'\nEOF\n", {3, 3, 0, 0}, "# c", "ls"},
      {"Shell", "echo $((1<<2)) <<<\"it\" '\n'\n", {2, 2, 0, 0}, "# c", "ls"},  // a shift, a here-string
      {"Tcsh", "cat << EOF\n'\nEOF\n", {3, 3, 0, 0}, "# c", "ls"},
      {"Perl", "print <<\"EOT\";\n# in\n=pod\nEOT\n", {4, 4, 0, 0}, "# c", "x();"},
      {"Perl", "print <<~EOT;\n  it's\n  EOT\n", {3, 3, 0, 0}, "# c", "x();"},
      {"Perl", "my $x = $y<<EOT; # a shift\n", {1, 1, 0, 0}, "# c", "x();"},
      {"Ruby", "x = <<~SQL.strip\n  # in\n  SQL\n", {3, 3, 0, 0}, "# c", "x = 1"},
      {"Ruby", "a<<b # c\n", {1, 1, 0, 0}, "# c", "x = 1"},
  };
}

TEST(TClassifierTest, ConstructsEndWhereTheirDefinitionSays) {
  for (const TAfterCase& c : AfterCases()) {
    const std::string text = c.Construct + c.Comment + "\n" + c.Code + "\n";
    SCOPED_TRACE(std::string(c.Language) + ": " + testing::PrintToString(text));
    const std::optional<TLanguageId> id = FindLanguage(c.Language);
    ASSERT_TRUE(id.has_value());
    const TLanguageCounts counts = ClassifyEveryWay(*id, text);
    const TLanguageCounts expected{c.Expected.Lines + 2, c.Expected.Code + 1, c.Expected.Comments + 1,
                                   c.Expected.Blanks};
    EXPECT_TRUE(counts == expected) << Show(counts) << " instead of " << Show(expected);
    // The per-line record says the same, and names the two lines after the construct.
    std::vector<TLineClass> classes;
    TClassifier classifier(*id);
    classifier.RecordLines(&classes);
    classifier.Feed(Bytes(text));
    classifier.Finish();
    ASSERT_EQ(static_cast<std::int64_t>(classes.size()), expected.Lines);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), TLineClass::lcCode), expected.Code);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), TLineClass::lcComment), expected.Comments);
    EXPECT_EQ(classes[classes.size() - 2], TLineClass::lcComment);
    EXPECT_EQ(classes.back(), TLineClass::lcCode);
  }
}

TEST(TClassifierTest, DetectsFromTheFirstLineWhenTheNameDoesNot) {
  struct TDetect {
    std::string Text;
    const char* Language;
    TLanguageCounts Expected;
  };
  const TDetect cases[] = {
      {"#!/usr/bin/env python3\n\"\"\"doc\"\"\"\n", "Python", {2, 0, 2, 0}},
      {"#!/bin/sh", "Shell", {1, 0, 1, 0}},  // the first line is the whole text
      {"\xEF\xBB\xBF# -*- mode: ruby -*-\n=begin\n=end\n", "Ruby", {3, 0, 3, 0}},
      {"\xFF\xFE#\0!\0/\0b\0i\0n\0/\0s\0h\0\n\0"s, "Shell", {1, 0, 1, 0}},
      {"plain\n# text\n", "Other", {2, 2, 0, 0}},
      {std::string(5000, 'x') + "\n#!/bin/sh\n", "Other", {2, 2, 0, 0}},
      {"", "Other", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Text.substr(0, 40)));
    TLanguageId detected = OtherLanguage;
    const TLanguageCounts counts = ClassifyEveryWay(std::nullopt, c.Text, &detected);
    EXPECT_EQ(LanguageName(detected), c.Language);
    EXPECT_TRUE(counts == c.Expected) << Show(counts);
  }
}

// Markers split across vector blocks and long runs: the vector scans must stop exactly
// where the portable one does.
TEST(TClassifierTest, LongRunsAndMarkersAtEveryOffset) {
  const TLanguageId c = *FindLanguage("C");
  for (std::size_t pad = 0; pad < 70; ++pad) {
    SCOPED_TRACE(pad);
    const std::string text = std::string(pad, ' ') + "/*" + std::string(pad, 'x') + "*/\n" + std::string(pad, ' ') +
                             "\n" + std::string(pad + 1, 'y') + " // z\n";
    const TLanguageCounts counts = ClassifyEveryWay(c, text);
    const TLanguageCounts expected{3, 1, 1, 1};
    EXPECT_TRUE(counts == expected) << Show(counts);
  }
}

// C++ code full of capital R's, which open a raw string only before '"': lone ones and
// openers at every offset around the vector blocks, one as the last byte of a block.
TEST(TClassifierTest, LoneRsAndRawStringOpenersAtEveryOffset) {
  const TLanguageId cpp = *FindLanguage("C++");
  for (std::size_t pad = 0; pad < 70; ++pad) {
    SCOPED_TRACE(pad);
    const std::string p(pad, ' ');
    const std::string rs(pad, 'R');
    const std::string text = rs + " x\n" +                      // code
                             p + "auto s = R\"(\n" +            // code: opens a raw string
                             "// in the string " + rs + "\n" +  // code: inside it
                             rs + ")\"; R // c\n" +             // code: closes it
                             p + "// R\"(\n" +                  // comment
                             rs + "R\n";                        // code
    const TLanguageCounts counts = ClassifyEveryWay(cpp, text);
    const TLanguageCounts expected{6, 5, 1, 0};
    EXPECT_TRUE(counts == expected) << Show(counts);
  }
}

// A block comment's closing marker whose first byte stands alone (" * " lines) or right
// before the marker, at every offset around the vector blocks, also nested and as the
// last byte of a block with the rest in the next.
TEST(TClassifierTest, LoneFirstBytesOfACommentCloseAtEveryOffset) {
  struct TForm {
    const char* Language;
    std::string Open, First, Close;
  };
  const TForm forms[] = {{"C", "/*", "*", "*/"}, {"Rust", "/*", "*", "*/"}, {"HTML", "<!--", "-", "-->"}};
  for (const TForm& f : forms) {
    const TLanguageId id = *FindLanguage(f.Language);
    for (std::size_t pad = 0; pad < 70; ++pad) {
      SCOPED_TRACE(std::string(f.Language) + ", pad " + std::to_string(pad));
      const std::string p(pad, ' ');
      const std::string firsts(pad, f.First[0]);
      const std::string text = f.Open + p + f.First + "\n" +                        // comment
                               " " + f.First + " x " + firsts + f.Close + " y\n" +  // code after the close
                               f.Open + p + "\n" +                                  // comment
                               p + f.First + " \n" +                                // comment: a lone first byte
                               p + f.First + f.Close + "\n" +                       // comment: closes
                               p + f.First + "\n";                                  // code
      const TLanguageCounts counts = ClassifyEveryWay(id, text);
      const TLanguageCounts expected{6, 2, 4, 0};
      EXPECT_TRUE(counts == expected) << Show(counts);
    }
  }
}

// Every body of the skip scan against the portable one on random runs of white space (all
// four kinds), text (UTF-8 bytes from 0x80 on too) and stops, of lengths around the block
// sizes: the same stop, and the same answer to "text before it", coming in with it seen or not.
TEST(TLanguageScanTest, EveryBodyStopsWhereThePortableOneDoes) {
  std::mt19937 rng(20210920);
  const std::string white = " \t\v\f";
  const std::string text = "ab;\x80\xFF\x8A\xAF";  // the last two: LF and "/" with the top bit set
  const std::string markers = "\n\r/*\"\\#";
  for (int round = 0; round < 20000; ++round) {
    TStopSet stops;
    for (const char c : markers.substr(0, 2 + rng() % (markers.size() - 1))) stops.Add(static_cast<unsigned char>(c));
    if (rng() % 4 == 0) {
      for (int k = 0; k < 16; ++k) stops.Add(static_cast<unsigned char>('A' + k));  // past the SSE2 body's limit
    }
    if (rng() % 3 == 0) stops.Add(0xE2);  // a marker past ASCII: every byte from 0x80 on stops
    std::string bytes(rng() % 100, ' ');
    const unsigned textWeight = rng() % 4;  // 0: white space only
    for (char& b : bytes) b = rng() % 8 < textWeight ? text[rng() % text.size()] : white[rng() % white.size()];
    for (unsigned n = rng() % 3; n > 0 && !bytes.empty(); --n)
      bytes[rng() % bytes.size()] = markers[rng() % markers.size()];
    const bool seenBefore = rng() % 8 == 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    bool expectedText = seenBefore;
    const std::size_t expected = SkipScanFor(TLineKernel::lkPortable)(data, bytes.size(), stops, expectedText);
    for (const TLineKernel kernel : Kernels()) {
      // The scan for languages with markers past ASCII, on every set: a language's sets
      // without those bytes are scanned by it too.
      for (const bool top : {false, true}) {
        if (!top && stops.HasHigh()) continue;
        SCOPED_TRACE("kernel " + std::to_string(static_cast<int>(kernel)) + (top ? " top" : "") + ", round " +
                     std::to_string(round));
        bool seenText = seenBefore;
        ASSERT_EQ(SkipScanFor(kernel, top)(data, bytes.size(), stops, seenText), expected);
        ASSERT_EQ(seenText, expectedText);
      }
    }
  }
}

// Many short lines of known kinds in random order, so that vector blocks hold several line
// ends, blank and white-space lines, and markers at every offset: the counts are known
// from the lines chosen.
TEST(TClassifierTest, ManyShortLinesOfKnownKinds) {
  struct TKind {
    const char* Text;
    int Code, Comments, Blanks;  // lines of each kind it adds
  };
  constexpr TKind Kinds[] = {
      {"x", 1, 0, 0},
      {"", 0, 0, 1},
      {" \t ", 0, 0, 1},
      {"int a = 1;", 1, 0, 0},
      {"// c", 0, 1, 0},
      {"  /* c */", 0, 1, 0},
      {"/* a\n\n b */", 0, 2, 1},
      {"s = \"// no\";", 1, 0, 0},
      {"/*\n x\n */ y", 1, 2, 0},
      {"       z", 1, 0, 0},
  };
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::string text;
    TLanguageCounts expected;
    for (int i = 0; i < 60; ++i) {
      const TKind& kind = Kinds[rng() % std::size(Kinds)];
      text.append(kind.Text).append(rng() % 4 == 0 ? "\r\n" : "\n");
      expected.Code += kind.Code;
      expected.Comments += kind.Comments;
      expected.Blanks += kind.Blanks;
    }
    expected.Lines = expected.Code + expected.Comments + expected.Blanks;
    SCOPED_TRACE(testing::PrintToString(text));
    const TLanguageCounts counts = ClassifyEveryWay(*FindLanguage("C"), text);
    EXPECT_TRUE(counts == expected) << Show(counts) << " instead of " << Show(expected);
  }
}

}  // namespace
