// console/Brix.ColorChoice.h: the user's choice of colour, over what start-up detected.
//   auto    colours on a terminal only (what start-up detected; nothing changes)
//   always  the same colours on any output: to a pipe or a file they travel in-band, as
//           SGR escape sequences, from the attributes 0x07 (grey on black)
//   never   no colour and no escape byte, terminal or not
#pragma once
#include <string_view>

namespace Brix {

enum class TColorChoice { ccAuto, ccAlways, ccNever };

// The values of --color, in the order of TColorChoice.
inline constexpr std::string_view ColorChoiceNames[] = {"auto", "always", "never"};

// Replaces the console state of Brix.Console accordingly; call before anything is written.
void ApplyColorChoice(TColorChoice choice);

}  // namespace Brix
