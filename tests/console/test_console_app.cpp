/*
 * Checks the console application object: argument counting, template expansion, the order of the
 * help sections, coloured messages and termination. The fixture fills one app with fixed values,
 * and its tests then change only the fields they need. Where output matters, a capture is
 * installed before the first Display call, and Take returns just what was written since the
 * previous Take. Displayed text is compared through Out because its line ends depend on the
 * platform, while expanded templates and the banner hold CR LF everywhere.
 */
#include "console/Brix.ConsoleApp.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using Brix::TBrixConsoleApp;

// The pieces joined, "\n" standing for the platform's line end.
std::string Out(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += Platform::LineEnd();
    } else {
      out += c;
    }
  }
  return out;
}

class TConsoleAppTest : public ::testing::Test {
protected:
  TConsoleAppTest() : app_("TApp", {}) {
    app_.AppName = "Nolvex";
    app_.MajorVersion = 1;
    app_.MinorVersion = 0;
    // Only the first three numbers reach the date text, month and day padded to two digits: 2021,
    // 9, 5 gives 2021.09.05.
    app_.AppDate = {2021, 9, 5, 10, 11, 12, 13};
    app_.Description = "Counts lines";
    app_.Author = "Team";
    app_.HomePage = "https://example.org";
    app_.HelpPage = "https://example.org/help";
  }
  TBrixConsoleApp app_;
};

// Blank arguments (spaces, control characters) count as none where the OS keeps a
// command-line text (Windows); on POSIX every element of argv counts.
TEST(TConsoleAppArgsTest, ArgumentCountOfBlankArguments) {
  const bool text = Platform::CommandLineText().has_value();
  EXPECT_EQ(TBrixConsoleApp("TApp", {}).GetArgumentCount(), 0);
  EXPECT_EQ(TBrixConsoleApp("TApp", {"\x01"}).GetArgumentCount(), text ? 0 : 1);
  EXPECT_EQ(TBrixConsoleApp("TApp", {" ", "\x1F\x7F"}).GetArgumentCount(), 2);  // DEL is no control here
  // One visible argument makes the blank one beside it count too: blankness is judged over the
  // whole command line, not per argument.
  EXPECT_EQ(TBrixConsoleApp("TApp", {"\x01", "a"}).GetArgumentCount(), 2);
}

TEST_F(TConsoleAppTest, ExpandTemplateReplacesInOrderIgnoringCase) {
  const std::string os(Platform::OsShortName());
  const std::string bits = std::to_string(sizeof(void*) * 8);
  struct TCase {
    const char* Template;
    std::string Expected;
  };
  const TCase cases[] = {
      {"%appname% %APPNAME% %AppName%", "Nolvex Nolvex Nolvex"},
      {"%MajorVersion%.%minorversion%", "1.0"},
      {"%OSShort% %Bits%-bit", os + " " + bits + "-bit"},
      {"%OS%", std::string(Platform::OsName())},
      {"(%AppDate%)", "(2021.09.05)"},
      {"a%ENDL%b", "a\r\nb"},
      {"%HomePage% %HelpPage%", "https://example.org https://example.org/help"},
      {"%Unknown% 100% %AppFullName%", "%Unknown% 100% %AppFullName%"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(app_.ExpandTemplate(c.Template), c.Expected) << c.Template;

  // A later step acts on what an earlier one inserted; a step never rescans its own text.
  app_.Description = "by %Author%";
  // A name that is its own placeholder would expand without end if a step rescanned what it had
  // just inserted.
  app_.AppName = "%AppName%";
  EXPECT_EQ(app_.ExpandTemplate("%Description% / %AppName%"), "by Team / %AppName%");

  // The year is not padded: 987 stays three digits long.
  app_.AppDate = {987, 12, 31, 0, 0, 0, 0};
  EXPECT_EQ(app_.GetAppDateStr(), "987.12.31");
}

TEST_F(TConsoleAppTest, FullNameFormatLosesItsSelfReferenceForGood) {
  // Both self-references go, whatever their case, and the stored format itself is changed, so the
  // name can never contain itself.
  app_.SetAppFullNameFormat("%AppFullName%%AppName% %MajorVersion%.%MinorVersion%%appfullname%");
  EXPECT_EQ(app_.GetAppFullName(), "Nolvex 1.0");
  EXPECT_EQ(app_.AppFullNameFormat, "%AppName% %MajorVersion%.%MinorVersion%");

  EXPECT_EQ(app_.GetBannerText(), "Nolvex 1.0\r\nCounts lines\r\nTeam, https://example.org");
  app_.BannerFormat = "%Description%";  // no version line without %AppFullName%
  EXPECT_EQ(app_.GetBannerText(), "Counts lines");
}

TEST_F(TConsoleAppTest, SectionsComeInTheirOrderLineByLineAndEmptyOnesWriteNothing) {
  app_.SetAppFullNameFormat("%AppName%");
  app_.BannerFormat = "%AppFullName%";
  app_.UsageText = "\r\nUsage: <color=yellow>x</color>";
  app_.OptionsText = "";
  // The inner blank line is kept, but the final CR LF adds no further empty line after "b".
  app_.ExtraInfoText = "a\r\n\r\nb\r\n";
  app_.FooterText = "";
  app_.TryHelpText = "try";
  TestSupport::TConsoleCapture capture(false);
  app_.DisplaySections(true, true, true, true, true, true);
  EXPECT_EQ(capture.Take(), Out("Nolvex\n\nUsage: x\na\n\nb\ntry\n"));
  // The third and fifth flags select the two sections whose text is empty, so not even a line end
  // may appear.
  app_.DisplaySections(false, false, true, false, true, false);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(TConsoleAppTest, ColouredMessagesCoverTheirTextOnlyAndEmptyOnesWriteNothing) {
  TestSupport::TConsoleCapture capture(true);
  // Each line gets its own colours and reset, with the reset before the line end so that the
  // background stops at the text. Tags in a message are shown literally.
  app_.DisplayError("bad\r\n<color=red>x</color>");
  EXPECT_EQ(capture.Take(), Out("\x1b[97m\x1b[41mbad\x1b[0m\n\x1b[97m\x1b[41m<color=red>x</color>\x1b[0m\n"));
  app_.DisplayHint("ok");
  EXPECT_EQ(capture.Take(), Out("\x1b[97m\x1b[42mok\x1b[0m\n"));
  app_.DisplayError("");
  EXPECT_EQ(capture.Take(), "");
  app_.DisplayColoredText("plain", {Brix::ColorNone, Brix::ColorNone});
  EXPECT_EQ(capture.Take(), Out("plain\x1b[0m\n"));
}

TEST_F(TConsoleAppTest, WithoutColoursTextIsWrittenAsItIsInThePlatformsLineEnds) {
  app_.UseColors = false;
  // A terminal is captured on purpose: the missing escape sequences must then come from UseColors,
  // not from redirection.
  TestSupport::TConsoleCapture capture(true);
  app_.DisplayText("<color=red>a</color>\r\nb");
  EXPECT_EQ(capture.Take(), Out("<color=red>a</color>\nb"));  // no line end added
  app_.DisplayError("x\r\ny");
  EXPECT_EQ(capture.Take(), Out("x\ny\n"));  // one line end added, no colour
}

TEST_F(TConsoleAppTest, TerminateOnlySetsTheFlagAndCallsTheHandler) {
  app_.Terminate();  // no handler: harmless
  EXPECT_TRUE(app_.Terminated);
  int calls = 0;
  app_.OnTerminate = [&calls] { ++calls; };
  // The handler runs on every call, even when the flag is already set, so it must tolerate
  // repetition.
  app_.Terminate();
  app_.Terminate();
  EXPECT_TRUE(app_.Terminated);
  EXPECT_EQ(calls, 2);
}

}  // namespace
