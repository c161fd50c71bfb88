// util/Brix.Strings.h: small text helpers shared by every module (pure functions).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Brix {

// The line end of every generated multi-line text; split at it before display.
inline constexpr std::string_view ENDL = "\r\n";

using TStringArray = std::vector<std::string>;

// Removes every character with a code from 0 to 32 at both ends / at the end.
std::string_view Trim(std::string_view text);
std::string_view TrimRight(std::string_view text);

}  // namespace Brix
