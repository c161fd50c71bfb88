/*
 * Runs git through the shell and collects what it prints. Git and GitStatus put the fixed settings
 * and the quoted directory before args, which reach the shell as given, so callers quote their
 * parts themselves. GitAvailable asks through GitStatus once and keeps the answer.
 */
#include "tests/gitrepo/GitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#else
#include <sys/wait.h>
#endif

namespace GitTest {

namespace {

// No system or global configuration of the machine, a fixed identity and branch name.
const std::string GitPrefix =
    "GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -c user.name=Tester -c user.email=t@example.org "
    "-c init.defaultBranch=main -c commit.gpgsign=false -c core.autocrlf=false -c advice.detachedHead=false "
    "-c protocol.file.allow=always";

}  // namespace

// A quote cannot stand inside single quotes, so each one closes the text, adds an escaped quote
// and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool GitAvailable() {
  static const bool available = [] {
    std::string output;
    return GitStatus(".", "--version", output) == 0 && output.starts_with("git version");
  }();
  return available;
}

namespace {

// Appends to output without clearing it; -1 means the pipe could not be opened.
int Run(const std::string& command, std::string& output) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
#ifdef _WIN32
  return status;
#else
  // A shell ended by a signal has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace

int GitStatus(const std::string& dir, const std::string& args, std::string& output) {
  return Run(GitPrefix + " -C " + Quote(dir) + " " + args + " 2>&1", output);
}

std::string Git(const std::string& dir, const std::string& args) {
  std::string output;
  const int status = Run(GitPrefix + " -C " + Quote(dir) + " " + args, output);
  if (status != 0) ADD_FAILURE() << "git -C " << dir << " " << args << " ended with " << status << ":\n" << output;
  return output;
}

}  // namespace GitTest
