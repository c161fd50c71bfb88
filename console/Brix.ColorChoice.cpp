#include "console/Brix.ColorChoice.h"

#include <iterator>
#include <utility>

#include "console/Brix.Console.h"

namespace Brix {

std::optional<TColorChoice> ColorChoiceOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(ColorChoiceNames); ++i) {
    if (ColorChoiceNames[i] == name) return static_cast<TColorChoice>(i);
  }
  return std::nullopt;
}

void ApplyColorChoice(TColorChoice choice) {
  if (choice == TColorChoice::ccAuto) return;
  if (choice == TColorChoice::ccAlways && IsConsole()) return;  // a terminal already has its colours
  TConsoleState state;  // never: no console, so no colour call does anything
  if (choice == TColorChoice::ccAlways) {
    state.IsConsole = true;
    state.DefaultAttributes = state.CurrentAttributes = 0x07;
    // ApplyAttributes stays empty: the escape sequences go into the output itself.
  }
  ReplaceConsoleState(std::move(state));
}

}  // namespace Brix
