// tests/gitrepo/GitTestSupport.h: real git repositories for the readers' tests, made in
// temporary trees with the git command itself (a shell runs it: these are the tests' own
// fixtures, never the code under test). Where git cannot be started (the Windows build under
// Wine has none) a test skips.
#pragma once
#include <string>

#include "tests/support/TempTree.h"

namespace GitTest {

// True when `git --version` runs.
bool GitAvailable();

// Runs git in dir with a fixed identity and no user configuration; its standard output.
// A failing command fails the test (ADD_FAILURE with the command and its output).
std::string Git(const std::string& dir, const std::string& args);
// The same for a command expected to fail: its exit code, output and error text in output.
int GitStatus(const std::string& dir, const std::string& args, std::string& output);

// A text quoted for the shell: 'a b' -> "'a b'".
std::string Quote(const std::string& text);

}  // namespace GitTest

#define SKIP_WITHOUT_GIT()                                                      \
  do {                                                                          \
    if (!GitTest::GitAvailable()) GTEST_SKIP() << "git cannot be started here"; \
  } while (false)
