// console/Brix.Console.h: writes text with colour markup to standard output.
// A coloured run is "<color=" FG[,BG] ">" run "</color>"; on a terminal the colours
// become console attributes, everywhere else the markup is removed and no escape
// byte is ever written. Whether standard output is a terminal, and its attributes,
// are captured once at start-up. All text goes through StdOutput() (Brix.Output).
//   "a<color=red>b</color>c"  terminal: "a" ESC[91m "b" ESC[0m "c" ESC[0m   else: "abc"
//   "<color=white,darkblue> 7 </color>"   bright white on dark blue (attributes 0x1F)
//   "a</color>b", "<COLOR=red>x</COLOR>"  no opening tag: written as they stand
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "console/Brix.Output.h"

namespace Brix {

// A console colour index 0-15 (bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity);
// only the low four bits count, except for ColorNone.
using TConsoleColor = std::uint8_t;
// No colour given: that half of the attributes stays as it is.
inline constexpr TConsoleColor ColorNone = 200;

struct TConsoleColors {
  TConsoleColor TextColor = ColorNone;
  TConsoleColor BackgroundColor = ColorNone;
  bool operator==(const TConsoleColors&) const = default;
};

// The module's process-wide state. Attributes: bits 0-3 foreground, 4-7 background.
struct TConsoleState {
  bool IsConsole = false;               // standard output is a terminal
  std::uint16_t DefaultAttributes = 0;  // at start-up; 0 when not a console
  std::uint16_t CurrentAttributes = 0;  // as last set by this module
  // Empty: colours travel in-band as SGR sequences (POSIX). Otherwise (Windows) the
  // output is flushed and this applies CurrentAttributes, so text keeps its colour.
  std::function<void(std::uint16_t)> ApplyAttributes;
};

// Writes text, turning the markup into colours. A text without "<color=" is written
// as it stands and touches no attribute. Runs do not nest: the first "</color>" after
// an opening tag ends its run; a tag without ">" loses its "<color=" and the rest is
// plain; a tag without any "</color>" after it is dropped. After each run and at the
// end the colours are reset to the start-up attributes.
void WriteTaggedText(std::string_view text);
// WriteTaggedText, then one line end (Platform::LineEnd()), written in the reset colours.
void WriteTaggedTextLine(std::string_view text);

// The colour text of a tag, "FG[,BG]", as two colours; an empty part or an unknown name
// gives ColorNone. Each part is normalised first: " BG" and " FG" (capitals) removed,
// then "_", " " and "-", then upper-cased and trimmed, so "Light Red", "light_red",
// "LIGHT-RED" and "LightRed FG" all name 12; "red fg" (REDFG) and "grey" name nothing.
TConsoleColors ParseTagColors(std::string_view colorText);

// Sets the foreground (keeps the background); only on a console.
void SetTextColor(TConsoleColor color);
// Sets the background (keeps the foreground); the escape only on a console.
void SetBackgroundColor(TConsoleColor color);
// Puts back the start-up attributes; only on a console.
void ResetColors();
// Puts the console's output code page back; true when it equals the start-up one.
bool RestoreOutputCodePage();

bool IsConsole();
std::uint16_t DefaultAttributes();
std::uint16_t CurrentAttributes();
// Installs state and returns the one in place (tests capture the console through it).
TConsoleState ReplaceConsoleState(TConsoleState state);

}  // namespace Brix
