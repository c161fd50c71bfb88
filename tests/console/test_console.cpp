#include "console/Brix.Console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/ConsoleCapture.h"

namespace {

using Brix::ColorNone;
using Brix::TConsoleColors;

// Expected bytes are written with "{N}" for the escape sequence ESC [ N m.
std::string Sgr(std::string_view notation) {
  std::string bytes;
  for (std::size_t i = 0; i < notation.size(); ++i) {
    if (notation[i] == '{') {
      const std::size_t close = notation.find('}', i);
      bytes += "\x1b[";
      bytes += notation.substr(i + 1, close - i - 1);
      bytes += 'm';
      i = close;
    } else {
      bytes += notation[i];
    }
  }
  return bytes;
}

// What a redirected output receives: the same text without any escape sequence.
std::string WithoutSgr(std::string_view notation) {
  std::string text;
  for (std::size_t i = 0; i < notation.size(); ++i) {
    if (notation[i] == '{') {
      i = notation.find('}', i);
    } else {
      text += notation[i];
    }
  }
  return text;
}

std::string Visible(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\x1b') {
      text.append("\\e");
    } else {
      text.push_back(c);
    }
  }
  return text;
}

TEST(TConsoleTest, ParseTagColorsTable) {
  struct TCase {
    const char* ColorText;
    TConsoleColors Expected;
  };
  constexpr TCase cases[] = {
      {"red", {12, ColorNone}},
      {"Light Red", {12, ColorNone}},
      {"light_red", {12, ColorNone}},
      {"light-red", {12, ColorNone}},
      {"LIGHT-RED", {12, ColorNone}},
      {"LightRed FG", {12, ColorNone}},
      {"  \tred\t ", {12, ColorNone}},
      {"red fg", {ColorNone, ColorNone}},  // the suffix is removed only in capitals
      {"grey", {ColorNone, ColorNone}},    // only GRAY is a name
      {"Red BG", {12, ColorNone}},         // the comma, not the suffix, picks the half
      {",DarkBlue BG", {ColorNone, 1}},
      {"white,darkblue", {15, 1}},
      {"white , dark blue", {15, 1}},
      {",darkred", {ColorNone, 4}},  // background only
      {"yellow,", {14, ColorNone}},
      {"", {ColorNone, ColorNone}},
      {",", {ColorNone, ColorNone}},
      {"red,blue,green", {12, ColorNone}},  // further commas stay in the background part
      {"nosuch,gray", {ColorNone, 7}},
      {"RED", {12, ColorNone}},
      {"re d", {12, ColorNone}},  // spaces anywhere go
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.ColorText + "\"");
    EXPECT_EQ(Brix::ParseTagColors(c.ColorText), c.Expected);
  }
}

TEST(TConsoleTest, EveryColorNameForForegroundAndBackground) {
  struct TCase {
    const char* Name;
    int Color;
  };
  constexpr TCase cases[] = {
      {"red", 12},       {"lightred", 12},   {"darkred", 4},  {"green", 10},      {"lightgreen", 10},
      {"lime", 10},      {"darkgreen", 2},   {"blue", 9},     {"lightblue", 9},   {"darkblue", 1},
      {"black", 0},      {"darkblack", 0},   {"white", 15},   {"lightwhite", 15}, {"gray", 7},
      {"lightgray", 7},  {"darkwhite", 7},   {"darkgray", 8}, {"lightblack", 8},  {"cyan", 11},
      {"lightcyan", 11}, {"aqua", 11},       {"darkcyan", 3}, {"magenta", 13},    {"lightmagenta", 13},
      {"fuchsia", 13},   {"darkmagenta", 5}, {"purple", 5},   {"yellow", 14},     {"lightyellow", 14},
      {"darkyellow", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto color = static_cast<Brix::TConsoleColor>(c.Color);
    EXPECT_EQ(Brix::ParseTagColors(c.Name), (TConsoleColors{color, ColorNone}));
    EXPECT_EQ(Brix::ParseTagColors(std::string(",") + c.Name), (TConsoleColors{ColorNone, color}));
  }
}

struct TMarkupCase {
  const char* Text;
  const char* Terminal;  // exact bytes on a terminal; a redirected output gets them without {N}
};

constexpr TMarkupCase MarkupCases[] = {
    {"", ""},
    {"plain text", "plain text"},  // no tag: no reset either
    {"a<color=red>b</color>c<color=green>d</color>e", "a{91}b{0}c{92}d{0}e{0}"},
    {"All not blank lines:<color=white,darkblue> 1 234 </color>", "All not blank lines:{97}{44} 1 234 {0}{0}"},
    {"<color=,darkred>x</color>", "{41}x{0}{0}"},
    {"<color=yellow>x</color>", "{93}x{0}{0}"},
    {"<color=darkgray,gray>x</color>", "{90}{47}x{0}{0}"},
    {"<color=>x</color>y", "x{0}y{0}"},  // empty colour text: no colour, still a reset
    {"<color=nosuch>x</color>", "x{0}{0}"},
    {"<color=red>a<color=blue>b</color>c</color>", "{91}a<color=blue>b{0}c</color>{0}"},  // no nesting
    {"x</color>y", "x</color>y"},
    {"a</color><color=red>b</color>", "a</color>{91}b{0}{0}"},
    {"a<color=red b", "ared b{0}"},  // no ">": the rest is plain
    {"a<color=red>b", "ab{0}"},      // no "</color>": the tag is dropped
    {"<color=red>b <color=green>c", "b c{0}"},
    {"<COLOR=red>x</COLOR>", "<COLOR=red>x</COLOR>"},
    {"<color=cyan>a\r\nb</color>", "{96}a\r\nb{0}{0}"},  // line ends are ordinary text
    {"<color=yellow>\xC3\xA4\xE2\x82\xAC</color>", "{93}\xC3\xA4\xE2\x82\xAC{0}{0}"},
    {"<color=red></color>", "{91}{0}{0}"},
    {"<color=red>x</color></color>", "{91}x{0}</color>{0}"},
    {"<color=<color=red>>x</color>", ">x{0}{0}"},  // the first ">" ends the colour text
};

TEST(TConsoleTest, WriteTaggedTextExactBytes) {
  for (const bool terminal : {true, false}) {
    for (const auto& c : MarkupCases) {
      SCOPED_TRACE(std::string(terminal ? "terminal: " : "redirected: ") + c.Text);
      TestSupport::TConsoleCapture capture(terminal);
      Brix::WriteTaggedText(c.Text);
      const std::string expected = terminal ? Sgr(c.Terminal) : WithoutSgr(c.Terminal);
      EXPECT_EQ(Visible(capture.Take()), Visible(expected));
      if (terminal) {
        EXPECT_EQ(Brix::CurrentAttributes(), Brix::DefaultAttributes());
      }
    }
  }
}

TEST(TConsoleTest, WriteTaggedTextLineEndsInResetColours) {
  const std::string lineEnd(Platform::LineEnd());
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "redirected");
    TestSupport::TConsoleCapture capture(terminal);
    Brix::WriteTaggedTextLine("");
    EXPECT_EQ(capture.Take(), lineEnd);
    Brix::WriteTaggedTextLine("<color=red>x</color>");
    EXPECT_EQ(Visible(capture.Take()), Visible((terminal ? Sgr("{91}x{0}{0}") : "x") + lineEnd));
  }
}

std::string Code(int sgr) {
  std::string notation(1, '{');
  notation += std::to_string(sgr);
  notation += '}';
  return notation;
}

// P7: index i (bit 0 blue, 1 green, 2 red, 3 intensity) as ANSI foreground / background.
TEST(TConsoleTest, EveryColourIndexAsSgr) {
  constexpr int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  TestSupport::TConsoleCapture capture(true);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    Brix::SetTextColor(static_cast<Brix::TConsoleColor>(i));
    EXPECT_EQ(Visible(capture.Take()), Visible(Sgr(Code(foreground[i]))));
    Brix::SetBackgroundColor(static_cast<Brix::TConsoleColor>(i | 0x30));  // high bits ignored
    EXPECT_EQ(Visible(capture.Take()), Visible(Sgr(Code(foreground[i] + 10))));
    EXPECT_EQ(Brix::CurrentAttributes(), i << 4 | i);
  }
  Brix::ResetColors();
  EXPECT_EQ(Visible(capture.Take()), Visible(Sgr("{0}")));
  EXPECT_EQ(Brix::CurrentAttributes(), 0x07);
}

// Colour applied out of band (the Windows console): every attribute change comes after
// the text before it has been flushed, and carries the whole attribute word.
class TConsoleAttributesTest : public testing::Test {
protected:
  void Install(bool isConsole, std::uint16_t defaults) {
    Brix::TConsoleState state;
    state.IsConsole = isConsole;
    state.DefaultAttributes = state.CurrentAttributes = defaults;
    state.ApplyAttributes = [this](std::uint16_t attributes) {
      char mark[16];
      std::snprintf(mark, sizeof mark, "[%02X]", attributes);
      written_ += mark;
    };
    Brix::ReplaceConsoleState(std::move(state));
  }
  void TearDown() override {
    Brix::StdOutput().SetSink(std::move(previousSink_));
    Brix::ReplaceConsoleState(std::move(previousState_));
  }
  std::string Written() {
    Brix::StdOutput().Flush();
    return std::exchange(written_, std::string());
  }

  std::string written_;
  Brix::TWriteSink previousSink_ = Brix::StdOutput().SetSink([this](std::string_view data, std::string&) {
    written_.append(data);
    return Platform::TWriteResult::wrOk;
  });
  Brix::TConsoleState previousState_ = Brix::ReplaceConsoleState({});
};

TEST_F(TConsoleAttributesTest, RunsTakeTheirAttributesAndFallBackToTheDefaults) {
  Install(true, 0x07);
  Brix::WriteTaggedText("a<color=white,darkblue>b</color>c<color=,green>d</color>");
  EXPECT_EQ(Written(), "a[0F][1F]b[07]c[A7]d[07][07]");
  Install(true, 0x5A);  // a run on a non-default console: the other half stays
  Brix::WriteTaggedText("<color=red>x</color>");
  EXPECT_EQ(Written(), "[5C]x[5A][5A]");
}

TEST_F(TConsoleAttributesTest, SettersKeepTheOtherHalfAndTheLowByteOnly) {
  struct TStep {
    char Op;
    int Color;
    std::uint16_t Expected;
  };
  constexpr TStep steps[] = {
      {'t', 12, 0x0C},                       // bits 8-15 of the defaults are cleared by a setter
      {'b', 1, 0x1C},    {'t', 0x3F, 0x1F},  // only the low four bits of a colour count
      {'b', 0xF2, 0x2F}, {'r', 0, 0x0107},   // reset: the defaults, high bits included
  };
  Install(true, 0x0107);
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.Op << s.Color);
    const auto color = static_cast<Brix::TConsoleColor>(s.Color);
    if (s.Op == 't') Brix::SetTextColor(color);
    if (s.Op == 'b') Brix::SetBackgroundColor(color);
    if (s.Op == 'r') Brix::ResetColors();
    EXPECT_EQ(Brix::CurrentAttributes(), s.Expected);
  }
}

TEST_F(TConsoleAttributesTest, NoConsoleGetsNoAttributeChange) {
  Install(false, 0);
  Brix::SetTextColor(12);
  EXPECT_EQ(Brix::CurrentAttributes(), 0);
  Brix::SetBackgroundColor(1);
  EXPECT_EQ(Brix::CurrentAttributes(), 0x10);  // remembered, never applied
  Brix::ResetColors();
  EXPECT_EQ(Brix::CurrentAttributes(), 0x10);
  Brix::WriteTaggedText("a<color=white,darkblue>b</color>c");
  EXPECT_EQ(Written(), "abc");
}

TEST(TConsoleTest, StartUpStateFollowsStandardOutput) {
  const auto attributes = Platform::ReadConsoleAttributes();
  EXPECT_EQ(Brix::IsConsole(), attributes.has_value());
  EXPECT_EQ(Brix::DefaultAttributes(), attributes.value_or(0));
  {
    TestSupport::TConsoleCapture capture(!attributes.has_value());
    EXPECT_NE(Brix::IsConsole(), attributes.has_value());
  }
  EXPECT_EQ(Brix::IsConsole(), attributes.has_value());  // the capture put the state back
  EXPECT_TRUE(Brix::RestoreOutputCodePage());            // nothing changed the code page
}

}  // namespace
