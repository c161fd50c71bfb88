#include "console/Brix.Console.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace Brix {

namespace {

constexpr std::string_view OpenTag = "<color=";
constexpr std::string_view CloseTag = "</color>";

// Name is compared with text already normalised by ColorOfPart, so an entry must be upper case and
// free of spaces, "_" and "-", or it can never match.
struct TColorName {
  std::string_view Name;
  TConsoleColor Color;
};

// The plain names are the bright colours; GRAY is 7 (8 is DARKGRAY); PURPLE is dark.
constexpr TColorName ColorNames[] = {
    {"RED", 12},       {"LIGHTRED", 12},   {"DARKRED", 4},  {"GREEN", 10},      {"LIGHTGREEN", 10},
    {"LIME", 10},      {"DARKGREEN", 2},   {"BLUE", 9},     {"LIGHTBLUE", 9},   {"DARKBLUE", 1},
    {"BLACK", 0},      {"DARKBLACK", 0},   {"WHITE", 15},   {"LIGHTWHITE", 15}, {"GRAY", 7},
    {"LIGHTGRAY", 7},  {"DARKWHITE", 7},   {"DARKGRAY", 8}, {"LIGHTBLACK", 8},  {"CYAN", 11},
    {"LIGHTCYAN", 11}, {"AQUA", 11},       {"DARKCYAN", 3}, {"MAGENTA", 13},    {"LIGHTMAGENTA", 13},
    {"FUCHSIA", 13},   {"DARKMAGENTA", 5}, {"PURPLE", 5},   {"YELLOW", 14},     {"LIGHTYELLOW", 14},
    {"DARKYELLOW", 6},
};

// The " BG" and " FG" suffixes must go before the spaces do, because the space is part of what is
// searched for. "Light Red FG" becomes "Light Red", "LightRed", then "LIGHTRED", which is 12.
TConsoleColor ColorOfPart(std::string_view part) {
  std::string name = RemoveAll(part, " BG", false);
  name = RemoveAll(name, " FG", false);
  name = TrimUpper(RemoveChars(name, "_ -", false));
  if (name.empty()) return ColorNone;
  for (const TColorName& entry : ColorNames) {
    if (entry.Name == name) return entry.Color;
  }
  return ColorNone;
}

// Readable attributes are the test for a console; without them the state keeps its defaults, and
// the colour functions send nothing to the output.
TConsoleState CaptureConsoleState() {
  TConsoleState state;
  if (const auto attributes = Platform::ReadConsoleAttributes()) {
    state.IsConsole = true;
    state.DefaultAttributes = state.CurrentAttributes = *attributes;
  }
  if (!Platform::ColorsInBand()) state.ApplyAttributes = Platform::SetConsoleAttributes;
  return state;
}

// While colours are on, a run ended by a signal (Ctrl+C) puts the default colours back first.
void FollowSignals(const TConsoleState& state) {
  Platform::ResetColorsOnTerminatingSignals(state.IsConsole, state.DefaultAttributes);
}

// A function-local static is initialised on first use, so a caller running during another file's
// static initialisation still gets a captured state.
TConsoleState& State() {
  static TConsoleState state = [] {
    TConsoleState captured = CaptureConsoleState();
    FollowSignals(captured);
    return captured;
  }();
  return state;
}

// Captured before main, so later changes to the console cannot alter the defaults.
[[maybe_unused]] const bool stateCaptured = (State(), true);

// SGR colour number of index i: ANSI orders the bits red, green, blue, the console
// blue, green, red; so bits 0 and 2 swap and intensity picks the bright range.
int SgrColor(TConsoleColor color, int normalBase, int brightBase) {
  // Red, 12, has i = 4, which gives ansi 1 and, with the intensity bit set, 90 + 1 = 91. Blue, 9,
  // has i = 1, which gives ansi 4 and so 94.
  const int i = color & 7;
  const int ansi = (i & 2) | ((i & 1) << 2) | ((i & 4) >> 2);
  return ((color & 8) != 0 ? brightBase : normalBase) + ansi;
}

// Expects CurrentAttributes to be updated already. With ApplyAttributes set, sgr is ignored, and
// the flush comes first because buffered text would otherwise appear in the new colours.
void ApplyCurrentAttributes(const TConsoleState& state, int sgr) {
  if (state.ApplyAttributes) {
    StdOutput().Flush();
    state.ApplyAttributes(state.CurrentAttributes);
    return;
  }
  // The largest code passed in is 107 (bright background, 100 + 7), so ESC, "[", three digits and
  // "m" take 6 of the 8 bytes. The limit given to to_chars keeps one byte free for the "m".
  char sequence[8] = {'\x1b', '['};
  char* end = std::to_chars(sequence + 2, sequence + sizeof sequence - 1, sgr).ptr;
  *end++ = 'm';
  StdOutput().Write(std::string_view(sequence, static_cast<std::size_t>(end - sequence)));
}

}  // namespace

TConsoleColors ParseTagColors(std::string_view colorText) {
  // Only the first comma splits. In "red,blue,green" the background part is "blue,green", which
  // matches no name and leaves the background unchanged.
  const std::size_t comma = colorText.find(',');
  TConsoleColors colors;
  colors.TextColor = ColorOfPart(colorText.substr(0, comma));
  if (comma != std::string_view::npos) colors.BackgroundColor = ColorOfPart(colorText.substr(comma + 1));
  return colors;
}

void WriteTaggedText(std::string_view text) {
  TOutputWriter& out = StdOutput();
  if (text.find(OpenTag) == std::string_view::npos) {
    out.Write(text);
    return;
  }
  std::string_view rest = text;
  for (;;) {
    const std::size_t open = rest.find(OpenTag);
    if (open == std::string_view::npos) {
      out.Write(rest);
      break;
    }
    out.Write(rest.substr(0, open));
    rest.remove_prefix(open + OpenTag.size());
    const std::size_t tagEnd = rest.find('>');
    if (tagEnd == std::string_view::npos) {
      out.Write(rest);
      break;
    }
    const TConsoleColors colors = ParseTagColors(rest.substr(0, tagEnd));
    rest.remove_prefix(tagEnd + 1);
    // Looks for the nearest closing tag without regard to further opening tags, so in
    // "<color=red>a<color=blue>b</color>" the inner tag is written literally as part of the red
    // run.
    const std::size_t close = rest.find(CloseTag);
    if (close == std::string_view::npos) continue;  // the unclosed tag is dropped
    if (colors.TextColor != ColorNone) SetTextColor(colors.TextColor);
    if (colors.BackgroundColor != ColorNone) SetBackgroundColor(colors.BackgroundColor);
    out.Write(rest.substr(0, close));
    ResetColors();
    rest.remove_prefix(close + CloseTag.size());
  }
  // Also reached after the two breaks above, so a text containing an opening tag ends in the
  // default colours however it is formed.
  ResetColors();
}

void WriteTaggedTextLine(std::string_view text) {
  WriteTaggedText(text);
  StdOutput().Write(Platform::LineEnd());
}

void SetTextColor(TConsoleColor color) {
  TConsoleState& state = State();
  if (!state.IsConsole) return;
  // Replaces the low four bits and keeps the background: 15 over 0x07 gives 0x0F, and a following
  // SetBackgroundColor(1) makes it 0x1F.
  state.CurrentAttributes = static_cast<std::uint16_t>((color & 0x0F) | (state.CurrentAttributes & 0xF0));
  ApplyCurrentAttributes(state, SgrColor(color, 30, 90));
}

void SetBackgroundColor(TConsoleColor color) {
  TConsoleState& state = State();
  state.CurrentAttributes = static_cast<std::uint16_t>(((color << 4) & 0xF0) | (state.CurrentAttributes & 0x0F));
  if (!state.IsConsole) return;  // nothing but text reaches a redirected output
  ApplyCurrentAttributes(state, SgrColor(color, 40, 100));
}

void ResetColors() {
  TConsoleState& state = State();
  if (!state.IsConsole) return;
  state.CurrentAttributes = state.DefaultAttributes;
  ApplyCurrentAttributes(state, 0);
}

bool RestoreOutputCodePage() { return Platform::RestoreOutputCodePage(); }

bool IsConsole() { return State().IsConsole; }

std::uint16_t DefaultAttributes() { return State().DefaultAttributes; }

std::uint16_t CurrentAttributes() { return State().CurrentAttributes; }

TConsoleState ReplaceConsoleState(TConsoleState state) {
  TConsoleState previous = std::exchange(State(), std::move(state));
  // Must read State(), not the parameter, which has been moved from. Without this call a signal
  // would still act on the attributes of the replaced state.
  FollowSignals(State());
  return previous;
}

}  // namespace Brix
