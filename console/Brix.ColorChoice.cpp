#include "console/Brix.ColorChoice.h"

#include <utility>

#include "console/Brix.Console.h"

namespace Brix {

void ApplyColorChoice(TColorChoice choice) {
  if (choice == TColorChoice::ccAuto) return;
  if (choice == TColorChoice::ccAlways && IsConsole()) return;  // a terminal already has its colours
  TConsoleState state;                                          // never: no console, so no colour call does anything
  if (choice == TColorChoice::ccAlways) {
    state.IsConsole = true;
    state.DefaultAttributes = state.CurrentAttributes = 0x07;
    // ApplyAttributes stays empty: the escape sequences go into the output itself.
  }
  ReplaceConsoleState(std::move(state));
}

}  // namespace Brix
