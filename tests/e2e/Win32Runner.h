// tests/e2e/Win32Runner.h: the Windows runner of E2E.h: runs the built nolvex.exe as a
// Windows user's shell would (CreateProcessW with a command line, standard output and error
// on pipes) and captures the bytes it writes; the fixture trees are built with the OS's own
// calls, never the code under test, their root in the long form ("C:\\users\\...").
// Windows only; under Wine as on Windows.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "tests/e2e/E2E.h"

#include <string>
#include <string_view>
#include <vector>

namespace E2E {

// Full path of nolvex.exe (beside the build tree, found from this test's own path).
std::wstring NolvexPath();

// One argument as the start-up code's splitting (CommandLineToArgvW) gives it back: as it is
// when it holds no space, tab or double quote and is not empty, else quoted with the
// backslashes before a quote doubled.
std::wstring QuoteArgument(std::wstring_view arg);

// Runs nolvex.exe in cwd with the command line "exe" followed by the quoted arguments.
// With stdOutput (an inheritable handle) the child writes its standard output there and Out
// stays empty; E2E.h's RunNolvex is this one without it.
TRunResult RunNolvex(const std::vector<std::string>& args, const std::string& cwd, HANDLE stdOutput);

// UTF-8 <-> UTF-16 by the OS.
std::wstring ToWide(std::string_view text);
std::string ToUtf8(std::wstring_view text);

// Every "\n" of text as "\r\n" (the expected texts are written with "\n").
using TestSupport::Crlf;

}  // namespace E2E
