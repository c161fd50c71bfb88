// Tests of what -l tells about each line and each file beyond the counts: Binary files (a
// NUL in the first 8 KiB, UTF-16 with its mark excepted), the per-line classes of
// --annotate (Nolvex.LineAnnotator) against the file's own counts on every language
// fixture, forced languages, and the look-up of a language by name or alias.
#include "linecount/Nolvex.LineAnnotator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "linecount/Nolvex.LineCounter.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace Nolvex;
using namespace std::string_literals;

struct TCollectedLine {
  std::int64_t Number;
  TLineClass Class;
  TLanguageId Language;
  std::string Text;
};

class TCollector final : public TLineSink {
public:
  void Line(const TAnnotatedLine& line) override {
    Lines.push_back({line.Number, line.Class, line.Language, std::string(line.Text)});
  }
  std::vector<TCollectedLine> Lines;
};

struct TCounted {
  TFileStats Stats;
  TFileLanguage Language;
  std::vector<TCollectedLine> Lines;
};

// The file name's language (or forced), read in reads of at most chunk bytes, optionally annotated.
TCounted Count(std::string_view name, const std::string& content, std::size_t chunk, bool annotate = true,
               std::optional<TLanguageId> forced = std::nullopt) {
  TestSupport::TMemoryFile file(content);
  file.MaxChunk(chunk);
  TCounted counted;
  TCollector collector;
  TCountOptions options;
  options.BufferSize = chunk;
  options.Language = &counted.Language;
  options.ForcedLanguage = forced;
  options.Annotate = annotate ? &collector : nullptr;
  CountOpenFile(file, name, counted.Stats, options);
  counted.Lines = std::move(collector.Lines);
  return counted;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The lines of a UTF-8 text as the line counter ends them (CR, LF, CR LF), without a mark.
std::vector<std::string> SplitLines(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line.push_back(text[i]);
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

TEST(TBinaryFileTest, ANulInTheFirst8KiBMakesAFileBinary) {
  const std::string text = "int a;\n// b\n";
  struct TCase {
    const char* What;
    std::string Content;
    bool Binary;
  };
  const TCase cases[] = {
      {"a NUL first", "\0\x01\x02\n\n"s + text, true},
      {"a NUL at the probe's last byte", std::string(8191, 'x') + '\0' + "\n" + text, true},
      {"a NUL just past the probe", std::string(8192, 'x') + '\0' + "\n" + text, false},
      {"a lone NUL", "\0"s, true},
      {"two bytes", "a\0"s, true},
      {"a UTF-8 mark, then a NUL", "\xEF\xBB\xBF" "a\0\n"s, true},
      {"UTF-16 LE with its mark", "\xFF\xFEi\0n\0t\0 \0a\0;\0\n\0/\0/\0\n\0"s, false},
      {"UTF-16 BE with its mark", "\xFE\xFF\0i\0n\0t\0\n"s, false},
      {"UTF-16 LE without a mark", "i\0n\0t\0\n\0"s, true},
      {"no NUL", text, false},
  };
  for (const TCase& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, DefaultCountBufferSize}) {
      SCOPED_TRACE(std::string(c.What) + ", reads of " + std::to_string(chunk));
      const TCounted plain = Count("x.c", c.Content, chunk, false);
      EXPECT_EQ(plain.Language.Language == BinaryLanguage, c.Binary);
      EXPECT_EQ(plain.Language.Counts.Lines, plain.Stats.Lines);  // the table's total stays "All lines"
      if (c.Binary) {
        EXPECT_EQ(plain.Language.Counts.Code + plain.Language.Counts.Comments + plain.Language.Counts.Blanks, 0);
      } else {
        EXPECT_EQ(plain.Language.Counts.Code + plain.Language.Counts.Comments + plain.Language.Counts.Blanks,
                  plain.Stats.Lines);
      }
      // Annotated: the same counts; a Binary file's lines are all "binary", without text.
      const TCounted annotated = Count("x.c", c.Content, chunk);
      EXPECT_EQ(annotated.Language.Language, plain.Language.Language);
      ASSERT_EQ(static_cast<std::int64_t>(annotated.Lines.size()), plain.Stats.Lines);
      for (const TCollectedLine& line : annotated.Lines) {
        EXPECT_EQ(line.Class == TLineClass::lcBinary, c.Binary);
        if (c.Binary) {
          EXPECT_EQ(line.Text, "");
        }
      }
    }
  }
}

TEST(TBinaryFileTest, AForcedLanguageDoesNotMakeABinaryFileText) {
  const TCounted counted = Count("x.txt", "\0int a;\n"s, 4096, false, FindLanguage("C"));
  EXPECT_EQ(counted.Language.Language, BinaryLanguage);
  const TCounted text = Count("x.txt", "int a;\n// b\n", 4096, false, FindLanguage("C"));
  EXPECT_EQ(LanguageName(text.Language.Language), "C");
  EXPECT_EQ(text.Language.Counts.Code, 1);
  EXPECT_EQ(text.Language.Counts.Comments, 1);
}

// The annotated classes are the classifier's: on every fixture, whatever the read size,
// one class a line, numbered from 1, adding up to the file's counts, each with its line's text.
TEST(TLineAnnotatorTest, ClassesAddUpToTheCountsOnEveryFixture) {
  std::size_t fixtures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(NOLVEX_LANGUAGE_FIXTURES)) {
    const std::string name = entry.path().filename().string();
    if (name == "counts.txt") continue;
    ++fixtures;
    const std::string content = ReadFile(entry.path());
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, DefaultCountBufferSize}) {
      SCOPED_TRACE(name + ", reads of " + std::to_string(chunk));
      const TCounted counted = Count(name, content, chunk);
      const TCounted plain = Count(name, content, chunk, false);
      EXPECT_EQ(counted.Language.Language, plain.Language.Language);
      TLanguageCounts sums;
      for (std::size_t i = 0; i < counted.Lines.size(); ++i) {
        const TCollectedLine& line = counted.Lines[i];
        EXPECT_EQ(line.Number, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(line.Language, plain.Language.Language);
        ++sums.Lines;
        if (line.Class == TLineClass::lcCode) ++sums.Code;
        if (line.Class == TLineClass::lcComment) ++sums.Comments;
        if (line.Class == TLineClass::lcBlank) ++sums.Blanks;
      }
      EXPECT_EQ(sums.Lines, plain.Language.Counts.Lines);
      EXPECT_EQ(sums.Code, plain.Language.Counts.Code);
      EXPECT_EQ(sums.Comments, plain.Language.Counts.Comments);
      EXPECT_EQ(sums.Blanks, plain.Language.Counts.Blanks);
      if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) continue;  // decoded: below
      const std::vector<std::string> lines = SplitLines(content);
      ASSERT_EQ(lines.size(), counted.Lines.size());
      for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(counted.Lines[i].Text, lines[i]) << "line " << i + 1;
    }
  }
  EXPECT_GT(fixtures, 200U);
}

// Classes in order where the decision comes late: a docstring is decided at its end, and a
// line's end may wait in the classifier's look-ahead.
TEST(TLineAnnotatorTest, LateDecisionsKeepTheirLines) {
  using enum TLineClass;
  struct TCase {
    const char* Name;
    std::string Content;
    std::vector<TLineClass> Classes;
  };
  const TCase cases[] = {
      {"a.py", "def f():\n    \"\"\"doc\n\n    end\"\"\"\n    return 1\n", {lcCode, lcComment, lcBlank, lcComment, lcCode}},
      {"b.py", "x = \"\"\"a\n\nb\"\"\".strip()\n", {lcCode, lcBlank, lcCode}},  // code follows on its last line
      {"c.py", "\"\"\"never closed\n\nstill\n", {lcComment, lcBlank, lcComment}},
      {"d.c", "/* a\r\n\r\n b */ int x;\r// c\rint y;", {lcComment, lcBlank, lcCode, lcComment, lcCode}},
      {"e.c", "\n\n\n", {lcBlank, lcBlank, lcBlank}},
      {"f.c", "", {}},
  };
  for (const TCase& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, DefaultCountBufferSize}) {
      SCOPED_TRACE(std::string(c.Name) + ", reads of " + std::to_string(chunk));
      const TCounted counted = Count(c.Name, c.Content, chunk);
      std::vector<TLineClass> classes;
      for (const TCollectedLine& line : counted.Lines) classes.push_back(line.Class);
      EXPECT_EQ(classes, c.Classes);
    }
  }
}

TEST(TLineAnnotatorTest, Utf16LinesAreShownAsUtf8) {
  // "é" (U+00E9), "😀" (a surrogate pair), a lone high surrogate, and an odd last byte.
  const std::string content = "\xFF\xFE" "#\0 \0\xE9\0\r\0\n\0" "=\0\x3D\xD8\x00\xDE\n\0" "\x3D\xD8" "x\0\n\0" "y"s;
  const TCounted counted = Count("a.py", content, 3);
  ASSERT_EQ(counted.Lines.size(), 4U);
  EXPECT_EQ(counted.Lines[0].Text, "# \xC3\xA9");
  EXPECT_EQ(counted.Lines[0].Class, TLineClass::lcComment);
  EXPECT_EQ(counted.Lines[1].Text, "=\xF0\x9F\x98\x80");
  EXPECT_EQ(counted.Lines[2].Text, "\xEF\xBF\xBDx");
  EXPECT_EQ(counted.Lines[3].Text, "\xEF\xBF\xBD");
  EXPECT_EQ(counted.Stats.Lines, 4);
}

TEST(TLanguageLookUpTest, ByNameOrAliasIgnoringCase) {
  struct TCase {
    const char* Given;
    const char* Expected;  // nullptr: none
  };
  constexpr TCase cases[] = {
      {"C++", "C++"}, {"c++", "C++"}, {"CPP", "C++"}, {"python", "Python"}, {"sh", "Shell"},
      {"SHELL", "Shell"}, {"Other", "Other"}, {"Binary", nullptr}, {"", nullptr}, {"c+", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Given);
    const auto found = LookUpLanguage(c.Given);
    ASSERT_EQ(found.has_value(), c.Expected != nullptr);
    if (found) {
      EXPECT_EQ(LanguageName(*found), c.Expected);
    }
  }
}

}  // namespace
