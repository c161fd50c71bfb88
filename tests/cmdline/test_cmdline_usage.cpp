/*
 * Checks the option help text a command-line parser produces, first as whole layouts and then
 * through the character, padding and wrapping helpers. The layout tests start from a parser that
 * holds either the application's own options or a few registered by hand, and compare the exact
 * string from OptionsUsageStr. Its arguments are the left indent, the category, the line length,
 * the gap before descriptions and the largest width for names. Parsers here are built on an empty
 * argument vector, so the arguments of the test process play no part. Expected strings spell out
 * every space and \r\n, so a change of one column fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Nolvex.App.h"
#include "cmdline/Brix.CmdLineParser.h"
#include "cmdline/Brix.CmdLineUsage.h"
#include "tests/support/HelpTexts.h"

using namespace Brix;

namespace {

using enum TClpValueKind;

// The application's own option table, as it registers it.
std::unique_ptr<Nolvex::TApp> AppWithOptions() {
  auto app = std::make_unique<Nolvex::TApp>(TArgv{});
  app->Init();
  app->RegisterOptions();
  return app;
}

// Arguments run: short name, long name, value kind, hidden flag, description, placeholder,
// category. The first description is too long for 40 columns, which forces wrapping. The second
// option has neither a long name nor a placeholder, so it shows the default "[ARG]".
void RegisterWrapOptions(TBrixCmdLineParser& parser) {
  parser.RegisterOption("o", "output", cvkRequired, false, "Write the report to FILE instead of the console window.",
                        "FILE", "");
  parser.RegisterOption("q", "", cvkOptional, false, "Quiet mode.", "", "");
}

TEST(TCmdLineUsageTest, ThreeColumnsReproducesTheApplicationsHelp) {
  const auto app = AppWithOptions();
  auto& parser = *app->CmdLineParser;
  // OptionsUsageStr returns rows with no line break after the last one, so the headings, blank
  // line and final \r\n are added here.
  const std::string shown = "\r\nInput/output:\r\n" + parser.OptionsUsageStr("  ", "inout", 120, "  ", 30) +
                            "\r\n\r\nInfo:\r\n" + parser.OptionsUsageStr("  ", "info", 120, "  ", 30) + "\r\n";
  EXPECT_EQ(shown, TestSupport::Crlf(TestSupport::ExpectedHelpTexts("", "", "").Options));
}

TEST(TCmdLineUsageTest, ThreeColumnsWrapsWithAHangingIndent) {
  TBrixCmdLineParser parser(TArgv{});
  parser.SetUsageFormat(TClpUsageFormat::cufThreeColumns);
  RegisterWrapOptions(parser);
  const std::string indent(21, ' ');
  // The descriptions start at 2 + 17 + 2 = 21, 17 being the length of "-o, --output=FILE". The
  // word "to" would end exactly at column 40, but its last letter is no break character, so the
  // line goes back to the space at 38. That leaves 19 characters for each later line, which "the
  // console window." fills exactly.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 40, "  ", 20),
            "  -o, --output=FILE  Write the report \r\n" +  // broken at a space, which stays
                indent + "to FILE instead of\r\n" + indent + "the console window.\r\n" +
                "  -q [ARG]           Quiet mode.");
}

// Both layouts start a name at the left indent even if it has no short form. Names longer than the
// cap are not cut: the 31 columns of the "-ifsl" row push its description one column past where
// "-r" and "-s" have theirs.
TEST(TCmdLineUsageTest, SimpleAndTwoColumnLayouts) {
  const auto app = AppWithOptions();
  auto& parser = *app->CmdLineParser;
  parser.SetUsageFormat(TClpUsageFormat::cufTwoColumns);
  // The widest name here is "-V, --version" with 13 characters, so descriptions start at 2 + 13 +
  // 2 = 17.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "info", 120, "  ", 30),
            "  -h, --help     Show this help.\r\n"
            "  -V, --version  Show application version.\r\n"
            "  --github       Opens source code repository on the GitHub.");
  // The widest names, 2 + 29, are capped at 30.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "inout", 120, "  ", 30),
            "  -ifsl, --ignore-file-symlinks  Ignore symbolic links to files.\r\n"
            "  -idsl, --ignore-dir-symlinks  Ignore symbolic links to directories.\r\n"
            "  -r, --recurse-depth=[X]       Recurse subdirectories. X - recursion depth (def. X = 50)\r\n"
            "  -s, --silent                  Only display a summary (no details).");

  // The format is read when the text is built, so the same parser can switch layouts without
  // registering its options again.
  parser.SetUsageFormat(TClpUsageFormat::cufSimple);
  EXPECT_EQ(parser.OptionsUsageStr("  ", "info", 120, "  ", 30),
            "  -h, --help  Show this help.\r\n"
            "  -V, --version  Show application version.\r\n"
            "  --github  Opens source code repository on the GitHub.");

  TBrixCmdLineParser wrap(TArgv{});
  RegisterWrapOptions(wrap);
  wrap.SetUsageFormat(TClpUsageFormat::cufSimple);  // never wraps
  EXPECT_EQ(wrap.OptionsUsageStr("", "", 40, " ", 20),
            "-o, --output=FILE Write the report to FILE instead of the console window.\r\n"
            "-q [ARG] Quiet mode.");
  wrap.SetUsageFormat(TClpUsageFormat::cufTwoColumns);
  // Same text as in the three-column test, because no option here has a long name alone, the case
  // where the two layouts differ.
  EXPECT_EQ(wrap.OptionsUsageStr("  ", "", 40, "  ", 20),
            "  -o, --output=FILE  Write the report \r\n"
            "                     to FILE instead of\r\n"
            "                     the console window.\r\n"
            "  -q [ARG]           Quiet mode.");
}

// An empty placeholder becomes ARG, an optional value gets brackets, and cvkNone ignores the
// placeholder it was given. A long name joins its value with "=", a short name standing alone uses
// a space.
TEST(TCmdLineUsageTest, PlaceholdersOfEveryKind) {
  TBrixCmdLineParser parser(TArgv{});
  parser.SetUsageFormat(TClpUsageFormat::cufSimple);
  parser.RegisterOption("a", "", cvkRequired, false, "A", "", "");
  parser.RegisterOption("b", "", cvkOptional, false, "B", "N", "");
  parser.RegisterOption("c", "", cvkNone, false, "C", "N", "");
  parser.RegisterOption("", "dd", cvkRequired, false, "D", "", "");
  parser.RegisterOption("", "ee", cvkOptional, false, "E", "N", "");
  parser.RegisterOption("f", "ff", cvkRequired, false, "F", "N", "");  // the short form shows none
  EXPECT_EQ(parser.OptionsUsageStr("", "", 120, " ", 30),
            "-a ARG A\r\n-b [N] B\r\n-c C\r\n--dd=ARG D\r\n--ee=[N] E\r\n-f, --ff=N F");
}

TEST(TCmdLineUsageTest, MeasuresShortOnlyPlaceholdersOnlyWithoutLongNames) {
  TBrixCmdLineParser parser(TArgv{});
  parser.SetUsageFormat(TClpUsageFormat::cufThreeColumns);
  parser.RegisterOption("q", "", cvkOptional, false, "Quiet.", "", "");
  parser.RegisterOption("x", "", cvkNone, false, "X.", "", "");
  // No long names: "-q [ARG]" is measured, no room is kept for a long column.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 30),
            "  -q [ARG]  Quiet.\r\n"
            "  -x        X.");
  // A hidden option's long name still counts: the placeholder is no longer measured and
  // the width gains 2, so the descriptions start at 2 + 2 + 0 + 2 + 2.
  parser.RegisterOption("", "hidden", cvkNone, true, "", "", "");
  // "-q [ARG]" now overruns the names column and keeps just the gap, so its description stays at
  // 12 while that of "-x" moves to 8.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 30),
            "  -q [ARG]  Quiet.\r\n"
            "  -x    X.");
}

TEST(TCmdLineUsageTest, HiddenOptionsCountButAreNotListed) {
  TBrixCmdLineParser parser(TArgv{});
  parser.SetUsageFormat(TClpUsageFormat::cufThreeColumns);
  parser.RegisterLongOption("github", cvkNone, false, "Opens.", "", "info");
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 30), "  --github    Opens.");
  // The hidden "?" has a short name, which moves the long column by 2.
  parser.RegisterShortOption("?", cvkNone, true, "", "", "");
  // The description stays in place: 4 + 8 + 2 gives 14, as 2 + 8 + 4 did before.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 30), "    --github  Opens.");
}

TEST(TCmdLineUsageTest, CategorySelectsTheListedOptions) {
  TBrixCmdLineParser parser(TArgv{});
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 30), "");  // nothing registered
  parser.SetUsageFormat(TClpUsageFormat::cufSimple);
  parser.RegisterOption("a", "", cvkNone, false, "A.", "", "one");
  parser.RegisterOption("b", "", cvkNone, false, "B.", "", "two");
  // An empty category lists the options of all categories, in the order of registration here.
  EXPECT_EQ(parser.OptionsUsageStr("", "", 120, " ", 30), "-a A.\r\n-b B.");
  EXPECT_EQ(parser.OptionsUsageStr("", "two", 120, " ", 30), "-b B.");
  EXPECT_EQ(parser.OptionsUsageStr("", "Two", 120, " ", 30), "");  // compared exactly
  EXPECT_EQ(parser.OptionsUsageStr("", "three", 120, " ", 30), "");
}

TEST(TCmdLineUsageTest, MissingDescriptionKeepsPaddingExceptAtTheEnd) {
  TBrixCmdLineParser parser(TArgv{});
  parser.SetUsageFormat(TClpUsageFormat::cufThreeColumns);
  parser.RegisterOption("a", "alpha", cvkNone, false, "", "", "");
  parser.RegisterOption("b", "beta", cvkNone, false, "B.", "", "");
  // Trailing spaces are removed from the end of the whole text, not from each row, so "--alpha"
  // keeps its gap.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 30), "  -a, --alpha  \r\n  -b, --beta   B.");
  parser.RegisterOption("c", "", cvkNone, false, "", "", "");
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 30), "  -a, --alpha  \r\n  -b, --beta   B.\r\n  -c");
}

// The fallback applies when the names width reaches the line length, so 120 and 200 trigger it and
// 119 does not. In the last call -10 is below -5, so the text stays on one line.
TEST(TCmdLineUsageTest, NamesWidthNotBelowLineLengthFallsBackTo90And30) {
  TBrixCmdLineParser parser(TArgv{});
  parser.SetUsageFormat(TClpUsageFormat::cufThreeColumns);
  // These 102 characters exceed both 90 and 120 columns once the names are added.
  parser.RegisterOption("x", "a-rather-long-option-name-indeed", cvkNone, false,
                        std::string(40, 'w') + " " + std::string(40, 'w') + " " + std::string(20, 'w'), "", "");
  const std::string fallback = parser.OptionsUsageStr("  ", "", 90, "  ", 30);
  EXPECT_NE(fallback.find("\r\n"), std::string::npos);  // wrapped at 90
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 120), fallback);
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", 120, "  ", 200), fallback);
  EXPECT_NE(parser.OptionsUsageStr("  ", "", 120, "  ", 119), fallback);
  // Nonsense widths neither crash nor loop: they switch padding and wrapping off.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "", -5, "  ", -10), "  -x, --a-rather-long-option-name-indeed  " +
                                                                 std::string(40, 'w') + " " + std::string(40, 'w') +
                                                                 " " + std::string(20, 'w'));
}

TEST(TCmdLineUsageTest, WrapBreakCharsAreExactlyTheListedCodes) {
  const auto listed = [](int code) {
    return (code >= 32 && code <= 37) || (code >= 40 && code <= 46) || (code >= 58 && code <= 62) || code == 64 ||
           (code >= 91 && code <= 94) || (code >= 123 && code <= 126);
  };
  // The ranges below add up to 6 + 7 + 5 + 1 + 4 + 4 = 27, so the size check also rules out
  // duplicates in the list.
  EXPECT_EQ(WrapBreakChars.size(), 27u);
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    // Where char is signed, codes from 128 up arrive as negative values and must still give false.
    EXPECT_EQ(IsWrapBreakChar(static_cast<char>(code)), listed(code));
  }
}

TEST(TCmdLineUsageTest, PadRightToNeverCuts) {
  EXPECT_EQ(PadRightTo("ab", 5, ' '), "ab   ");
  EXPECT_EQ(PadRightTo("", 2, '.'), "..");
  EXPECT_EQ(PadRightTo("abc", 3, 'x'), "abc");
  EXPECT_EQ(PadRightTo("abcdef", 3, ' '), "abcdef");
}

// The result is the length of the text up to and including the last break character within the
// first Limit bytes, or -1 if there is none. For "a-b c", limit 5 finds the space and gives 4,
// while limit 3 finds only "-" and gives 2.
TEST(TCmdLineUsageTest, FindWrapPositionTable) {
  struct TRow {
    const char* Text;
    std::int64_t Limit;
    std::int64_t Expected;
  };
  // Positions count bytes, not letters: the two-byte character in the last row puts its space
  // third. The row "a/b_c?d&e" holds punctuation that is not in the break list.
  const TRow rows[] = {
      {"", 5, -1},     {"abc", 0, -1},  {"abc", 4, -1},  // limit beyond the text
      {"abc", 3, -1},  {"a b", 3, 2},   {"a b", 1, -1},       {" ab", 3, 1},   {"ab.", 3, 3},
      {"a-b c", 5, 4}, {"a-b c", 3, 2}, {"a/b_c?d&e", 9, -1}, {"a\tb", 3, -1}, {"\xC3\xA4 x", 4, 3},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string("'") + row.Text + "' limit " + std::to_string(row.Limit));
    EXPECT_EQ(FindWrapPosition(row.Text, row.Limit), row.Expected);
  }
}

// The first line keeps its trailing space at a break, later lines are trimmed and get Indent
// spaces in front.
TEST(TCmdLineUsageTest, WrapToWidthTable) {
  struct TRow {
    const char* Text;
    // For lines broken at a break character this limit includes the indent.
    std::size_t MaxLen;
    std::size_t Indent;
    const char* Expected;
  };
  // With 10 and 2, the first ten characters "aaaa bbbb " end in a space, so the break falls there
  // and "cccc" follows after two spaces. A piece with no break character takes MaxLen characters
  // besides the indent: with 5 and 2, "  fghij" is 7 wide. This keeps the split advancing even
  // when Indent is as large as MaxLen or larger.
  const TRow rows[] = {
      {"abc  ", 10, 5, "abc  "},       // not longer than the indent: unchanged
      {"abcdef  ", 0, 2, "abcdef  "},  // maxLen 0: unchanged
      {"abcdef  ", 10, 2, "abcdef"},   // short enough: one line, trimmed at the end
      {"-a abc defg", 12, 3, "-a abc defg"},
      {"-a abc defg.", 12, 3, "-a abc defg."},         // exactly maxLen, ends with a break character
      {"-a abc defgh", 12, 3, "-a abc \r\n   defgh"},  // exactly maxLen, does not: wrapped
      {"aaaa bbbb cccc", 10, 2, "aaaa bbbb \r\n  cccc"},
      {"aaaa  bbbb  cccc", 6, 2, "aaaa  \r\n  bbbb\r\n  cccc"},  // continuation lines trimmed
      {"abcdefghijkl", 5, 2, "abcde\r\n  fghij\r\n  kl"},        // unbreakable: cut after maxLen
      {"abcdefgh", 4, 4, "abcd\r\n    efgh"},                    // no room left after the indent
      {"abcdefghij", 3, 5, "abc\r\n     def\r\n     ghi\r\n     j"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string("'") + row.Text + "' " + std::to_string(row.MaxLen) + "/" + std::to_string(row.Indent));
    EXPECT_EQ(WrapToWidth(row.Text, row.MaxLen, row.Indent), row.Expected);
  }
}

}  // namespace
