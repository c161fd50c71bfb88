// tests/e2e/Win32Runner.h: runs the built nolvex.exe as a Windows user's shell would
// (CreateProcessW with a command line, standard output and error on pipes) and captures the
// bytes it writes; builds the fixture trees with the OS's own calls, never the code under test.
// Windows only; under Wine as on Windows.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "tests/support/HelpTexts.h"
#include "tests/support/TempTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace E2EWin {

struct TRunResult {
  std::string Out;  // standard output, byte for byte
  std::string Err;  // standard error
  DWORD ExitCode = 0xFFFFFFFF;
  bool TimedOut = false;    // killed after the time limit
  std::string CommandLine;  // the command line the child was given (UTF-8)
  std::string Describe;     // cwd and command line, for failure messages
};

// Full path of nolvex.exe (beside the build tree, found from this test's own path).
std::wstring NolvexPath();

// One argument as the start-up code's splitting (CommandLineToArgvW) gives it back: as it is
// when it holds no space, tab or double quote and is not empty, else quoted with the
// backslashes before a quote doubled.
std::wstring QuoteArgument(std::wstring_view arg);

// Runs nolvex.exe in cwd with the command line "exe" followed by the quoted arguments.
// With stdOutput (an inheritable handle) the child writes its standard output there and Out
// stays empty.
TRunResult RunNolvex(const std::vector<std::string>& args, const std::string& cwd, HANDLE stdOutput = nullptr);

// A fresh directory below the OS's temporary directory, removed with all it holds on
// destruction; its root in the long form ("C:\\users\\...\\nolvex-tree-...").
using TestSupport::TTempTree;

// The run, its exit, its output and (with a tree) the tree's entries, for failure messages.
std::string Trace(const TRunResult& r, const TTempTree* tree = nullptr);

// UTF-8 <-> UTF-16 by the OS.
std::wstring ToWide(std::string_view text);
std::string ToUtf8(std::wstring_view text);

// Every "\n" of text as "\r\n" (the expected texts are written with "\n").
using TestSupport::Crlf;
// Replaces the variable part of "Elapsed time: 00:00:00.000" with "<time>".
using TestSupport::MaskElapsed;

}  // namespace E2EWin
