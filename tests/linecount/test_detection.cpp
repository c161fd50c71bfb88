// Detection of the extensions several languages share: every file of tests/linecount/detection
// is counted with languages as a run counts it (its path, its bytes read in pieces of a
// few sizes) and must come out as the language expected.txt gives it: a typical file of
// each language an extension may hold, and near misses that keep the extension's default.
#include "linecount/Nolvex.LineCounter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "linecount/Nolvex.LanguageClassifier.h"
#include "linecount/Nolvex.Languages.h"

namespace {

using namespace Nolvex;

const std::filesystem::path DetectionFolder = NOLVEX_DETECTION_FIXTURES;

struct TDetectionCase {
  std::string File;      // relative to the folder: "h/list_ops.h"
  std::string Language;  // as the table names it, or "Other"
};

// One `FILE "LANGUAGE"` a line; # starts a comment line.
std::vector<TDetectionCase> ReadManifest() {
  std::vector<TDetectionCase> cases;
  std::ifstream in(DetectionFolder / "expected.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    const auto space = line.find(' ');
    const bool quoted =
        space != std::string::npos && line.size() > space + 2 && line[space + 1] == '"' && line.back() == '"';
    cases.push_back(quoted ? TDetectionCase{line.substr(0, space), line.substr(space + 2, line.size() - space - 3)}
                           : TDetectionCase{line, ""});
  }
  return cases;
}

void PrintTo(const TDetectionCase& c, std::ostream* os) { *os << c.File << " \"" << c.Language << '"'; }

std::string CaseName(const testing::TestParamInfo<TDetectionCase>& info) {
  std::string name;
  for (const char ch : info.param.File) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class TDetectionTest : public testing::TestWithParam<TDetectionCase> {};

TEST_P(TDetectionTest, CountedAsItsLanguage) {
  const TDetectionCase& c = GetParam();
  ASSERT_FALSE(c.Language.empty()) << "expected.txt: a line is FILE \"LANGUAGE\": " << c.File;
  const std::filesystem::path path = DetectionFolder / c.File;
  ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
  // Whole, and in pieces smaller than the first line, so that the head is gathered over reads.
  for (const std::size_t buffer : {DefaultCountBufferSize, std::size_t{7}}) {
    SCOPED_TRACE("buffer " + std::to_string(buffer));
    TFileLanguage language;
    TFileStats stats;
    TCountOptions options;
    options.BufferSize = buffer;
    options.Language = &language;
    CountLines(path.string(), stats, options);
    EXPECT_EQ(LanguageName(language.Language), c.Language);
    EXPECT_EQ(language.Counts.Lines, language.Counts.Code + language.Counts.Comments + language.Counts.Blanks);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TDetectionTest, testing::ValuesIn(ReadManifest()), CaseName);

// The manifest and the folder agree: every fixture is listed once and names a language of
// the table (or Other), so that no file goes untested.
TEST(TDetectionManifestTest, ListsEveryFixtureOnceWithAKnownLanguage) {
  const std::vector<TDetectionCase> cases = ReadManifest();
  ASSERT_FALSE(cases.empty()) << DetectionFolder;
  std::set<std::string> listed;
  for (const TDetectionCase& c : cases) {
    EXPECT_TRUE(listed.insert(c.File).second) << "listed twice: " << c.File;
    EXPECT_TRUE(c.Language == "Other" || FindLanguage(c.Language)) << c.File << ": no language " << c.Language;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DetectionFolder)) {
    if (!entry.is_regular_file() || entry.path().filename() == "expected.txt") continue;
    const std::string relative = entry.path().lexically_relative(DetectionFolder).generic_string();
    EXPECT_TRUE(listed.contains(relative)) << "not in expected.txt: " << relative;
  }
}

}  // namespace
