// cmdline/Brix.CmdLineUsage.h: the text helpers behind TBrixCmdLineParser::OptionsUsageStr:
// padding, finding a break position and wrapping a description with a hanging indent.
// Positions and lengths count bytes.
//
// WrapToWidth(text, maxLen, indent):
//   the first line is cut at the last break character within maxLen and kept as is (a
//   space it was broken at stays at its end); every further line is indent spaces and
//   the next piece, cut at the last break character within maxLen - indent, trimmed at
//   both ends. A piece with no break character is cut after maxLen characters.
//   Lines end in ENDL; the whole is trimmed at the end.
//     ("aaaa bbbb cccc", 10, 2) -> "aaaa bbbb " ENDL "  cccc"
//     text not longer than indent, or maxLen 0 -> text unchanged
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brix {

// The 27 characters after which a line may be broken: codes 32-37, 40-46, 58-62, 64,
// 91-94 and 123-126. Letters, digits, tab, '&', '\'', '/', '?', '_', '`' and bytes from
// 127 up are not among them.
inline constexpr std::string_view WrapBreakChars = " !\"#$%()*+,-.:;<=>@[\\]^{|}~";

bool IsWrapBreakChar(char c);

// text followed by fill characters up to width; a longer text is returned whole (never cut).
std::string PadRightTo(std::string_view text, std::size_t width, char fill);

// The highest 1-based position p from limit down to 1 whose character is a break
// character, so that the first p characters end with it. -1 when there is none, when
// text is empty, limit is below 1 or limit is greater than the length of text.
std::int64_t FindWrapPosition(std::string_view text, std::int64_t limit);

// Wraps text as described above.
std::string WrapToWidth(std::string_view text, std::size_t maxLen, std::size_t indent);

}  // namespace Brix
