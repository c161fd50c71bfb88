#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cmdline/Brix.CmdLineParser.h"
#include "cmdline/Brix.CmdLineTokenizer.h"
#include "platform/Platform.h"

using namespace Brix;

namespace {

struct TTokenCase {
  const char* Text;
  TStringArray Expected;
};

const TTokenCase TokenCases[] = {
    {"", {}},
    {"    ", {}},
    {"a", {"a"}},
    {"  a   b  ", {"a", "b"}},                      // runs of spaces separate like one
    {"a\tb", {"a\tb"}},                             // tabs do not separate
    {"a\r\nb", {"a\r\nb"}},                         // nor do other control characters
    {"x \"a b\"", {"x", "\"a b\""}},                // quote after a space opens, quotes kept
    {"--name=\"a b\" c", {"--name=\"a b\"", "c"}},  // quote after "=" opens
    {"x\"a b\"", {"x\"a", "b\""}},                  // quote after a letter opens nothing
    {"\"a b\"", {"\"a", "b\""}},                    // the first character has no previous one
    {" \"a\"b c\"", {"\"a\"b c\""}},                // a quote not followed by a space does not close
    {" \"a b", {"\"a b"}},                          // an unclosed section runs to the end
    {" \"a b\"  c", {"\"a b\"", "c"}},              // a closing quote ends the token
    {" \"a\" \"b c\"", {"\"a\"", "\"b c\""}},       // the skipped space still opens the next quote
    {"a \"\" b", {"a", "\"\"", "b"}},
    {"a \"\"", {"a", "\"\""}},
    {" \"", {"\""}},
    {"\xC3\xA4 \xE2\x82\xAC", {"\xC3\xA4", "\xE2\x82\xAC"}},  // UTF-8 bytes pass unchanged
};

TEST(TCmdLineTokenizerTest, TokenizesByTheByteRules) {
  for (const auto& c : TokenCases) {
    SCOPED_TRACE(std::string("text: '") + c.Text + "'");
    EXPECT_EQ(TokenizeCommandLine(c.Text), c.Expected);
  }
}

TEST(TCmdLineTokenizerTest, CommandLineTextDropsTheProgramPath) {
  const TTokenCase cases[] = {
      {"", {}},
      {"nolvex", {}},
      {"  nolvex   a.txt -s", {"a.txt", "-s"}},
      {"nolvex \"a b.txt\" -r=\"x y\"", {"\"a b.txt\"", "-r=\"x y\""}},
      // A quoted program path with spaces goes whole, not up to its first space.
      {"\"C:\\Program Files\\nolvex.exe\" a.txt", {"a.txt"}},
      {"\"C:\\Program Files\\nolvex.exe\" \"a b.txt\"", {"\"a b.txt\""}},
      {"\"C:\\Program Files\\nolvex.exe\"", {}},
      {"\"C:\\Program Files\\nolvex.exe", {}},  // never closed: all of it is the program
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("command line: '") + c.Text + "'");
    EXPECT_EQ(CommandLineTextToArgv(c.Text), c.Expected);
  }
}

// Installs a process argument vector for the platform layer and removes it afterwards.
class TProcessArgsGuard {
public:
  explicit TProcessArgsGuard(std::vector<std::string> args) : storage_(std::move(args)) {
    for (std::string& arg : storage_) pointers_.push_back(arg.data());
    pointers_.push_back(nullptr);
    Platform::SetProcessArgs(static_cast<int>(storage_.size()), pointers_.data());
  }
  TProcessArgsGuard(const TProcessArgsGuard&) = delete;
  TProcessArgsGuard& operator=(const TProcessArgsGuard&) = delete;
  ~TProcessArgsGuard() { Platform::SetProcessArgs(0, nullptr); }

private:
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
};

class TBuildArgvTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (Platform::CommandLineText()) GTEST_SKIP() << "the platform keeps a command-line text";
  }
  // The shell has split the words and removed the quotes already.
  TProcessArgsGuard args_{{"nolvex", "a b.txt", "\"q\"", "", "/usr/include/*.h", "-s"}};
  const TArgv expected_{"a b.txt", "\"q\"", "", "/usr/include/*.h", "-s"};
};

TEST_F(TBuildArgvTest, TakesTheProcessArgumentsUnchangedInBothModes) {
  EXPECT_EQ(BuildArgv(TClpParsingMode::cpmCommandLine), expected_);
  EXPECT_EQ(BuildArgv(TClpParsingMode::cpmProcessArgs), expected_);
}

TEST_F(TBuildArgvTest, DefaultParserReadsTheProcessArguments) {
  TBrixCmdLineParser parser;
  EXPECT_EQ(parser.Argv(), expected_);
  EXPECT_EQ(parser.ShortOptionPrefixes(), Platform::ShortOptionPrefixes());
  parser.SetAcceptAllNonOptions(true);
  parser.RegisterOption("s", "silent");
  parser.Parse();
  EXPECT_TRUE(parser.IsOptionExists("s"));
  // The empty argument is skipped, so positions count the non-empty ones.
  ASSERT_EQ(parser.UnknownParamCount(), 3);
  EXPECT_EQ(parser.GetUnknownParam(0).Param, "a b.txt");
  EXPECT_EQ(parser.GetUnknownParam(1).Param, "\"q\"");
  EXPECT_EQ(parser.GetUnknownParam(2).Param, "/usr/include/*.h");  // a path where "/" is no prefix
  EXPECT_EQ(parser.GetUnknownParam(2).Position, 2);
  EXPECT_EQ(parser.ErrorCount(), 0);
}

TEST_F(TBuildArgvTest, SetParsingModeRebuildsOnlyOnAChange) {
  TBrixCmdLineParser parser(TArgv{"given"});
  parser.SetParsingMode(TClpParsingMode::cpmCommandLine);  // the mode it has: nothing rebuilt
  EXPECT_EQ(parser.Argv(), TArgv{"given"});
  parser.SetParsingMode(TClpParsingMode::cpmProcessArgs);
  EXPECT_EQ(parser.ParsingMode(), TClpParsingMode::cpmProcessArgs);
  EXPECT_EQ(parser.Argv(), expected_);
}

}  // namespace
