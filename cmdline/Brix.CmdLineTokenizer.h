// cmdline/Brix.CmdLineTokenizer.h: where the parser's arguments come from, and the byte
// rules that cut one command-line text into arguments (what a Windows build applies to
// the process's command line). On POSIX the shell has already split the words and
// removed the quotes, so the process's argv is taken unchanged instead.
//
// TokenizeCommandLine, one row per case (quotes stay part of the argument):
//   'a  b'            -> [a] [b]          runs of spaces separate like one
//   'a<TAB>b'         -> [a<TAB>b]        tabs do not separate
//   'x "a b"'         -> [x] ["a b"]      a quote after a space opens a quoted section
//   '--n="a b"'       -> [--n="a b"]      ... and so does a quote after "="
//   'x"a b"'          -> [x"a] [b"]       a quote after anything else opens nothing
//   ' "a"b c"'        -> ["a"b c"]        only a quote followed by a space closes
//   ' "a b'           -> ["a b]           an unclosed section runs to the end
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/Brix.Strings.h"

namespace Brix {

// The arguments to parse, the program's own name excluded.
using TArgv = std::vector<std::string>;

// Where the parser's arguments come from.
enum class TClpParsingMode : std::int32_t {
  cpmCommandLine = 0,  // the process's command-line text, cut by TokenizeCommandLine (POSIX: argv)
  cpmProcessArgs = 1,  // the argument list the start-up code prepared
};

// The process's arguments for mode. cpmCommandLine tokenizes the platform's command-line
// text where it has one (Windows) and takes the process's argv unchanged otherwise.
TArgv BuildArgv(TClpParsingMode mode);

// Cuts text into arguments by the rules in the table above; never yields an empty one.
TStringArray TokenizeCommandLine(std::string_view text);

// The arguments of a whole command line: the program path is dropped, the rest tokenized.
// A program path in double quotes ends at its closing quote, so a path with spaces
// ('"C:\Program Files\n.exe" a') is dropped whole instead of leaving 'Files\n.exe"' behind.
TArgv CommandLineTextToArgv(std::string_view commandLine);

}  // namespace Brix
