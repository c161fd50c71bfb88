// app/Nolvex.Completions.h: shell completion scripts made from the option registry, so
// that they can never drift from the options the parser accepts. Options without a
// description ("-?") are left out. Values: an option with allowed values completes
// those words; any other value (and every other word) completes file names.
//   CompletionScript(parser, "bash") -> a script for bash's "complete -F"
//   CompletionScript(parser, "zsh")  -> a "#compdef nolvex" function
//   CompletionScript(parser, "fish") -> "complete -c nolvex ..." lines
#pragma once
#include <string>
#include <string_view>

#include "cmdline/Brix.CmdLineParser.h"

namespace Nolvex {

inline constexpr std::string_view CompletionShells[] = {"bash", "zsh", "fish"};

// The script for one of CompletionShells; empty for any other name. Lines end in LF.
std::string CompletionScript(const Brix::TBrixCmdLineParser& parser, std::string_view shell);

}  // namespace Nolvex
