// tests/e2e/E2E.h: what every end-to-end runner gives, whichever way its platform starts a
// program: the result of one run, the plain run (standard output and error on pipes), the
// failure trace, and how this platform's nolvex spells the texts the tests expect.
// Runner.h (POSIX: pipes, terminals, dropped rights, limits) and Win32Runner.h
// (CreateProcessW on pipes, handles of the test's choosing) implement it and add what only
// their platform has; test_e2e_mirrored.cpp runs the same table through either.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/HelpTexts.h"
#include "tests/support/TempTree.h"

namespace E2E {

struct TRunResult {
  std::string Out;  // standard output, byte for byte (POSIX terminal: everything it received)
  std::string Err;  // standard error
  int ExitCode = -1;
  int Signal = 0;           // POSIX: the signal that ended the run
  bool TimedOut = false;    // Windows: killed after the time limit
  std::string CommandLine;  // Windows: the command line the child was given (UTF-8)
  std::string Describe;     // the call, for failure messages
};

// Runs nolvex in cwd (UTF-8) with args, standard output and error on pipes.
TRunResult RunNolvex(const std::vector<std::string>& args, const std::string& cwd);

// A fresh temporary directory, removed (links not followed) on destruction.
using TestSupport::TTempTree;

// The run, its exit, its output (a long one cut in the middle) and (with a tree) the tree's
// entries, for failure messages.
std::string Trace(const TRunResult& r, const TTempTree* tree = nullptr);

// Replaces the variable part of "Elapsed time: 00:00:00.000" with "<time>".
using TestSupport::MaskElapsed;

// How this platform's nolvex spells what differs between the platforms.
struct TPlatformTexts {
  std::string_view System;       // in the version line: "Linux", "Win"
  std::string_view Exe;          // the program's name in the usage line
  std::string_view OptionSigns;  // as the usage names them: "\"-\"", "\"-\" or \"/\""
  bool Windows = false;          // "/" options, "\\" in paths, CR LF line ends
};
const TPlatformTexts& PlatformTexts();

// The command line the summary of run r shows: on Windows the one the child was given, as
// given; elsewhere the program's path, a space and shownArgs, the arguments as the summary
// quotes them ("'*.txt' -r=0").
std::string SummaryCommandLine(const TRunResult& r, std::string_view shownArgs);

// Text written with "\n" in this platform's line ends.
std::string NativeLineEnds(std::string_view text);

}  // namespace E2E
